#pragma once
// TObject, TPersistent and TComponent: the object model the library's classes derive from.

#include <vek/support/export.h>
#include <cstdint>
#include <string>
#include <vector>

namespace vek {

/// Root of the library's class tree. Polymorphic, so that Sender arguments of events
/// and Assign arguments can be tested with dynamic_cast.
class VEK_SUPPORT_EXPORT TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  /// The class name without namespace, e.g. "TGeoDB".
  std::string ClassName() const;
};

/// An object whose contents can be copied from another object of a compatible class.
class VEK_SUPPORT_EXPORT TPersistent : public TObject {
 public:
  /// Copies Source into this object. The default asks Source to AssignTo(this); a class
  /// that knows how to take over another class's state overrides it.
  /// Raises EVEKError "Cannot assign a <Source class> to a <this class>" when neither side can.
  virtual void Assign(const TPersistent* Source);

 protected:
  /// Copies this object into Dest. The default raises the "Cannot assign" error.
  virtual void AssignTo(TPersistent* Dest) const;
  friend class TPersistentAccess;
};

/// State flags of a component (a set: flags can be combined).
enum class TComponentStateFlag : std::uint8_t { csLoading = 1, csDesigning = 2 };

/// A named object with an owner. The owner destroys what it owns when it is destroyed;
/// a component destroyed first leaves its owner's list by itself.
class VEK_SUPPORT_EXPORT TComponent : public TPersistent {
 public:
  /// Creates the component; AOwner (may be null) takes ownership of it.
  explicit TComponent(TComponent* AOwner = nullptr);
  /// Destroys every owned component (the most recently inserted first), then leaves the owner.
  ~TComponent() override;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  TComponent* Owner() const { return FOwner; }

  /// Number of components this one owns, and the i-th of them (0-based, insertion order).
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int i) const { return FComponents.at(static_cast<std::size_t>(i)); }

  /// True while the host is loading the component's properties from a stored form.
  bool Loading() const { return HasState(TComponentStateFlag::csLoading); }
  /// True while the component is being edited in a form designer rather than run.
  bool Designing() const { return HasState(TComponentStateFlag::csDesigning); }
  void SetLoading(bool On) { SetState(TComponentStateFlag::csLoading, On); }
  void SetDesigning(bool On) { SetState(TComponentStateFlag::csDesigning, On); }

 private:
  bool HasState(TComponentStateFlag f) const { return (FState & static_cast<std::uint8_t>(f)) != 0; }
  void SetState(TComponentStateFlag f, bool On);
  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);

  std::string FName;
  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::uint8_t FState = 0;
};

}  // namespace vek
