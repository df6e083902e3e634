#pragma once
// A fresh folder under /tmp for one test, removed with everything in it when
// the test ends.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace ct::testing {

class TempFolder {
public:
    explicit TempFolder(const std::string& under = "/tmp") {
        std::string pattern = under + "/ct-store-XXXXXX";
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// Empty when the folder could not be made.
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace ct::testing
