// A fresh folder under the system's temporary folder, removed with all its
// contents (read-only parts included) when the test ends.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Owns the folder for its lifetime. Copying is disabled because each copy would delete the same
// folder.
class TempFolder {
public:
  explicit TempFolder(const std::string& prefix = "kxbase") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X in place, so it needs the writable string. On failure the path
    // stays empty.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    // The error_code overloads report failures without throwing, as a destructor must not throw.
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      // Each folder gets its permissions back before the iterator steps into it. Links are skipped
      // because chmod would change their target, possibly outside this folder.
      if (!it->is_symlink()) chmod(it->path().c_str(), 0700);
    }
    chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  std::string Write(const std::string& name, const std::string& content = "x") const {
    std::string file = *this / name;
    // The temporary stream closes at the end of the statement, so the content is on file before
    // the path is returned.
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }
  std::string MakeFolder(const std::string& name) const {
    std::string folder = *this / name;
    std::filesystem::create_directories(folder);
    return folder;
  }

private:
  std::string path_;
};
