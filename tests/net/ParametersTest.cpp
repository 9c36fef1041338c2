#include "net/Parameters.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace ff {
namespace {

// Stores hand their arguments over as they hold them: no wrapping, and each kind keeps its own
// form in the body and the query.
TEST(Parameters, TakeEachKindOfValueAsItIs) {
  const std::string uniqueNumber = "W-17";
  const std::string_view keyword = "a b";
  const std::int64_t storageId = 9007199254740993;
  const unsigned short page = 2;
  Parameters parameters{{"uniqueNumber", uniqueNumber}, {"keyword", keyword}, {"sort", "ASC"}};
  parameters.add("storageId", storageId)
      .add("page", page)
      .add("isPlant", true)
      .add("tokenId", *BigInteger::parse("123456789012345678901234567890"))
      .add("name", std::string("Zoë"))
      .add("sort", "DESC");  // a key added again keeps its place

  EXPECT_EQ(jsonBody(parameters),
            R"({"uniqueNumber":"W-17","keyword":"a b","sort":"DESC","storageId":9007199254740993,"page":2,)"
            R"("isPlant":true,"tokenId":123456789012345678901234567890,"name":"Zoë"})");
  EXPECT_EQ(queryString(parameters),
            "?uniqueNumber=W-17&keyword=a+b&sort=DESC&storageId=9007199254740993&page=2&isPlant=True"
            "&tokenId=123456789012345678901234567890&name=Zo%c3%ab");
  EXPECT_EQ(jsonBody(Parameters{{"none", ParameterValue{}}}), R"({"none":null})");
  EXPECT_THROW(queryString(Parameters{{"none", ParameterValue{}}}), std::invalid_argument);
}

}  // namespace
}  // namespace ff
