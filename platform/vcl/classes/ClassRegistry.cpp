/*
 * Maps class names, ignoring case, to their descriptors so that components can be created from a
 * name. Registering a class also enters its ancestors up to TPersistent. A name stands for one
 * class, but a class may have several names through aliases.
 */
#include "vcl/classes/ClassRegistry.h"

#include <cctype>
#include <map>

#include "vcl/classes/Component.h"
#include "vcl/rtl/SysUtils.h"

namespace {

std::string Lower(const std::string& s) {
  std::string out = s;
  // The cast matters: tolower has undefined behaviour for negative char values other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Lives as long as the process: a library finalized after the static
// destructors at exit still unregisters its classes here.
std::map<std::string, TClass>& Registry() {
  // Built on the first call, so static initialisers elsewhere can register in whatever order they
  // run.
  static auto* registry = new std::map<std::string, TClass>;
  return *registry;
}

void Register(const std::string& name, TClass cls) {
  // emplace keeps an existing entry. Registering the same class again is harmless, but a different
  // class whose name differs only in case raises.
  auto [it, inserted] = Registry().emplace(Lower(name), cls);
  if (!inserted && it->second != cls) throw EFilerError("A class named " + name + " already exists");
}

}  // namespace

void RegisterClass(TClass AClass) {
  for (TClass c = AClass; c; c = c->parent) {
    Register(c->name, c);
    if (c == TPersistent::StaticClass()) break;
  }
}

void RegisterClasses(std::initializer_list<TClass> AClasses) {
  for (TClass c : AClasses) RegisterClass(c);
}

void RegisterClassAlias(TClass AClass, const std::string& Alias) {
  RegisterClass(AClass);
  Register(Alias, AClass);
}

void UnRegisterClass(TClass AClass) {
  // Erasing by class instead of by name removes the aliases too; ancestors stay registered.
  auto& registry = Registry();
  for (auto it = registry.begin(); it != registry.end();)
    it = it->second == AClass ? registry.erase(it) : std::next(it);
}

TClass GetClass(const std::string& AClassName) {
  auto it = Registry().find(Lower(AClassName));
  return it == Registry().end() ? nullptr : it->second;
}

TClass FindClass(const std::string& AClassName) {
  TClass cls = GetClass(AClassName);
  if (!cls) throw EClassNotFound("Class " + AClassName + " not found");
  return cls;
}

TComponent* CreateComponent(TClass AClass, TComponent* AOwner) {
  // The static_cast below checks nothing, so descent from TComponent must be established here.
  if (!AClass || !AClass->InheritsFrom(TComponent::StaticClass()) || !AClass->create)
    throw EClassNotFound(std::string("Class ") + (AClass ? AClass->name : "nil") +
                         " cannot be created as a component");
  return static_cast<TComponent*>(AClass->create(AOwner));
}

TComponent* CreateComponent(const std::string& AClassName, TComponent* AOwner) {
  return CreateComponent(FindClass(AClassName), AOwner);
}
