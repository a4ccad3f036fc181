/*
 * Keeps the helper's settings in one INI file and names its data files, both under the user's XDG
 * base folders. Paths are worked out from the environment on each call and every access opens its
 * own TIniFile, so no state is shared between calls.
 */
#include "HelperSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "vcl/rtl/IniFiles.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/base/FileSystem.h"

namespace {

// An empty HOME counts as unset; the password database comes next, and /tmp last.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path (the
// base-directory rules ignore relative ones), else the fallback under home.
std::string BaseFolder(const char* variable, const char* fallback) {
  // With HOME=/home/u, a relative XDG_DATA_HOME such as "data" is passed over and gives
  // /home/u/.local/share.
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return HomeFolder() + "/" + fallback;
}

}  // namespace

std::string HelperIniPath() { return BaseFolder("XDG_CONFIG_HOME", ".config") + "/hivemill/helper.ini"; }

std::string HelperDataPath(const std::string& name) {
  return BaseFolder("XDG_DATA_HOME", ".local/share") + "/hivemill/" + name;
}

std::string ReadHelperSetting(const std::string& Section, const std::string& Key, const std::string& Default) {
  TIniFile ini(HelperIniPath());
  return ini.ReadString(Section, Key, Default);
}

void WriteHelperSetting(const std::string& Section, const std::string& Key, const std::string& Value) {
  // The folder must exist before the INI file can be created in it.
  ForceDirectories(ExtractFileDir(HelperIniPath()));
  TIniFile ini(HelperIniPath());
  ini.WriteString(Section, Key, Value);
}

bool HelperSettingExists(const std::string& Section, const std::string& Key) {
  TIniFile ini(HelperIniPath());
  return ini.ValueExists(Section, Key);
}
