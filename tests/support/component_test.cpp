/*
 * Checks ownership and lifetime in TComponent, its state flags and default Assign error, the error
 * message format and exception hierarchy, and the integer rounding helpers. TProbe logs its own
 * name when destroyed, so the tests can see the order in which an owner destroys what it owns and
 * whether a component deleted early leaves its owner's list. The rounding table traces
 * ties-to-even, truncation, saturation at the int32 limits and NaN.
 */
#include <gtest/gtest.h>

#include <vek/support/component.h>
#include <vek/support/errors.h>
#include <vek/support/rounding.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vek {
namespace {

// Records its own destruction so the tests can see the owner's order of destroying.
class TProbe : public TComponent {
 public:
  TProbe(TComponent* owner, std::vector<std::string>* log, std::string name) : TComponent(owner), FLog(log) {
    SetName(std::move(name));
  }
  // This destructor body runs before the TComponent base destructor frees the owned components, so
  // an owner's name is logged before its children's names.
  ~TProbe() override { FLog->push_back(Name()); }

 private:
  std::vector<std::string>* FLog;
};

TEST(Component, OwnerDestroysWhatItOwnsLatestFirst) {
  std::vector<std::string> log;
  {
    TProbe root(nullptr, &log, "root");
    new TProbe(&root, &log, "a");
    auto* b = new TProbe(&root, &log, "b");
    new TProbe(b, &log, "b1");
    // The count covers only components owned directly: b1 belongs to b, not to root.
    EXPECT_EQ(root.ComponentCount(), 2);
    EXPECT_EQ(b->Owner(), &root);
  }
  // Root logs first, then its components go latest first: b, followed by b1 which b owns, then a.
  EXPECT_EQ(log, (std::vector<std::string>{"root", "b", "b1", "a"}));
}

TEST(Component, ComponentDestroyedFirstLeavesItsOwner) {
  std::vector<std::string> log;
  TProbe root(nullptr, &log, "root");
  auto* a = new TProbe(&root, &log, "a");
  delete a;
  EXPECT_EQ(root.ComponentCount(), 0);
}

TEST(Component, StateFlagsAreIndependent) {
  TComponent c;
  c.SetLoading(true);
  c.SetDesigning(true);
  c.SetLoading(false);
  EXPECT_FALSE(c.Loading());
  EXPECT_TRUE(c.Designing());
}

TEST(Component, DefaultAssignNamesBothClasses) {
  TComponent a, b;
  try {
    a.Assign(&b);
    FAIL() << "no error";
  } catch (const EVEKError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TComponent to a TComponent");
  }
}

TEST(Errors, ComponentMessageFormAndHierarchy) {
  EXPECT_EQ(ComponentMessage("GeoDB1", "insufficient memory"), "Component \"GeoDB1\": insufficient memory");
  EXPECT_THROW(throw EVEKGeoDBError("x"), EVEKError);
  // EVEKDodUduError must be catchable as std::runtime_error.
  EXPECT_THROW(throw EVEKDodUduError("x"), std::runtime_error);
}

TEST(Rounding, TiesToEvenAndNoUndefinedBehaviour) {
  struct Case {
    double x;
    std::int32_t round, trunc;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Halves round to the even neighbour, so 0.5 → 0 and 2.5 → 2, while truncation moves toward
  // zero, so -2.7 → -2. Values out of range clamp to the int32 limits, and NaN gives 0.
  for (const Case& c : std::vector<Case>{{0.5, 0, 0},
                                         {1.5, 2, 1},
                                         {2.5, 2, 2},
                                         {-2.5, -2, -2},
                                         {-2.7, -3, -2},
                                         {1e300, INT32_MAX, INT32_MAX},
                                         {-inf, INT32_MIN, INT32_MIN},
                                         {std::nan(""), 0, 0}}) {
    EXPECT_EQ(RoundInt(c.x), c.round) << c.x;
    EXPECT_EQ(TruncInt(c.x), c.trunc) << c.x;
  }
  EXPECT_TRUE(IsRoundable(2147483647.4));
  // The value 2147483648.0 is INT32_MAX + 1, so it cannot round to an int32, while 2147483647.4
  // rounds down to INT32_MAX.
  EXPECT_FALSE(IsRoundable(2147483648.0));
  EXPECT_FALSE(IsRoundable(inf));
  // The product 0x10000 × 0x10000 is 2^32, which wraps to 0 in 32 bits without undefined
  // behaviour.
  EXPECT_EQ(WrapMul(0x10000, 0x10000), 0);
  EXPECT_EQ(WrapAdd(INT32_MAX, 1), INT32_MIN);
}

}  // namespace
}  // namespace vek
