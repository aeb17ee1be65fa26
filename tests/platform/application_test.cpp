#include <vek/platform/application.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vek {
namespace {

// Restores the default exception sink after each test.
class ApplicationTest : public testing::Test {
 protected:
  void TearDown() override { Application()->SetOnException(nullptr); }
};

TEST_F(ApplicationTest, GuardedHandsExceptionsToTheInstalledHandler) {
  std::string seen;
  Application()->SetOnException([&](const std::exception& E) { seen = E.what(); });
  EXPECT_FALSE(Application()->Guarded([] { throw std::logic_error("boom"); }));
  EXPECT_EQ(seen, "boom");
  EXPECT_FALSE(Application()->Guarded([] { throw 42; }));
  EXPECT_EQ(seen, "unknown exception");
  seen.clear();
  EXPECT_TRUE(Application()->Guarded([] {}));
  EXPECT_EQ(seen, "");
}

TEST_F(ApplicationTest, DefaultSinkAndAFailingHandlerWriteToStderr) {
  testing::internal::CaptureStderr();
  Application()->HandleException(std::runtime_error("plain"));
  Application()->SetOnException([](const std::exception&) { throw std::runtime_error("handler failed"); });
  Application()->HandleException(std::runtime_error("second"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "plain\nhandler failed\nsecond\n");
}

}  // namespace
}  // namespace vek
