// The class registry: classes that form files and code can find by name.
//
// RegisterClass registers a class and its ancestors up to TPersistent;
// names compare without regard to case.  A different class under a name
// already taken raises EFilerError "A class named %s already exists".
#pragma once

#include <initializer_list>
#include <string>

#include "vcl/rtl/System.h"

class TComponent;

void RegisterClass(TClass AClass);
void RegisterClasses(std::initializer_list<TClass> AClasses);
// Registers AClass under another name as well (for renamed classes).
void RegisterClassAlias(TClass AClass, const std::string& Alias);
// Removes the class and every alias that names it.
void UnRegisterClass(TClass AClass);
// Null when no class of that name is registered.
TClass GetClass(const std::string& AClassName);
// Raises EClassNotFound "Class %s not found".
TClass FindClass(const std::string& AClassName);

// Makes a component of AClass with AOwner through the class's creator;
// raises EClassNotFound for a class that is no component or cannot be made
// by name.
TComponent* CreateComponent(TClass AClass, TComponent* AOwner);
// The same by registered name.
TComponent* CreateComponent(const std::string& AClassName, TComponent* AOwner);
