/*
 * Tests how the application object routes exceptions, substitutes fonts and runs queued Qt events.
 * Guarded runs a callable and returns true, or false after passing what it caught to the installed
 * handler. HandleException writes to stderr when no handler is set or when the handler itself
 * throws. The fixture removes the handler after each test because the lambdas capture test-local
 * variables by reference.
 */
#include <vek/platform/application.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>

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
  // A thrown value that is not a std::exception reaches the handler as "unknown exception".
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

TEST_F(ApplicationTest, TheDefaultFontIsDrawnWithTheRegisteredSubstitute) {
  Application();
  EXPECT_EQ(QFontInfo(QFont("MS Sans Serif")).family(), "DejaVu Sans");
}

TEST_F(ApplicationTest, ProcessMessagesRunsPostedWorkAndWaitReturnsAfterAnEvent) {
  int runs = 0;
  // A queued call waits in the event loop, so runs stays 0 until the events are processed.
  QMetaObject::invokeMethod(qApp, [&] { ++runs; }, Qt::QueuedConnection);
  Application()->ProcessMessages();
  EXPECT_EQ(runs, 1);
  QMetaObject::invokeMethod(qApp, [&] { ++runs; }, Qt::QueuedConnection);
  Application()->WaitAndProcessMessages();
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace vek
