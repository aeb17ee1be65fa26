/*
 * Supplies base object types. ClassName is the demangled runtime type without its namespace.
 * Assign hands off to the source's AssignTo, which raises unless a derived class overrides it.
 * Components form an ownership tree: an owner deletes its owned components, last inserted first,
 * when it is destroyed, and a destroyed component unlinks itself from its owner.
 */
#include <vek/support/component.h>

#include <cxxabi.h>

#include <vek/support/errors.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace vek {

std::string TObject::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle returns malloc'd memory, so std::free releases it; if demangling fails, the
  // mangled name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
  // Keeps only the part after the last '::', so a name like vek::TComponent gives TComponent.
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Gives TPersistent::Assign access to the protected AssignTo of another object.
class TPersistentAccess {
 public:
  static void AssignTo(const TPersistent& from, TPersistent* to) { from.AssignTo(to); }
};

void TPersistent::Assign(const TPersistent* Source) {
  if (Source != nullptr) {
    TPersistentAccess::AssignTo(*Source, this);
    return;
  }
  throw EVEKError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) const {
  throw EVEKError("Cannot assign a " + ClassName() + " to a " + (Dest ? Dest->ClassName() : std::string("nil")));
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    FComponents.pop_back();
    // Clearing the owner before delete stops the child's destructor from calling RemoveComponent
    // on this list while it is being emptied.
    last->FOwner = nullptr;
    delete last;
  }
  if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

void TComponent::SetState(TComponentStateFlag f, bool On) {
  if (On)
    FState = static_cast<std::uint8_t>(FState | static_cast<std::uint8_t>(f));
  else
    FState = static_cast<std::uint8_t>(FState & ~static_cast<std::uint8_t>(f));
}

void TComponent::InsertComponent(TComponent* c) {
  FComponents.push_back(c);
  c->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* c) {
  // Removes every occurrence of c, so a component inserted twice is dropped completely.
  FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), c), FComponents.end());
  c->FOwner = nullptr;
}

}  // namespace vek
