// Where the sample helper keeps its settings: one INI file in the user's
// configuration folder.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/hivemill/helper.ini, or ~/.config/hivemill/helper.ini.
std::string HelperIniPath();
// $XDG_DATA_HOME/hivemill/<name>, or ~/.local/share/hivemill/<name>.
std::string HelperDataPath(const std::string& name);

// A value of helper.ini; Default when the file or the key is missing.
std::string ReadHelperSetting(const std::string& Section, const std::string& Key, const std::string& Default);
// Writes one value, creating the file and its folder when needed.
void WriteHelperSetting(const std::string& Section, const std::string& Key, const std::string& Value);
bool HelperSettingExists(const std::string& Section, const std::string& Key);
