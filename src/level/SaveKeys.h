#pragma once
// SaveKeys: the names of the saved-data keys and the helpers that build and
// take apart their text values. The store itself is platform/store.
//
//   "OpenLevel"            int   highest open level index
//   "levelInfo" + n        text  best result of level n: "T;S" (fewest
//                                seconds used; highest score)
//   "totalScore"           int   sum of the levels' best scores
//   "dimond"               int   the diamond wallet
//   "selected"             int   character id played (0..3)
//   "unlockededCharacter"  text  four flags "1"/"0" joined by ","
//   "boosters"             text  four counts joined by ",": extra life,
//                                shield, extra time, speed
//   "mainsettings"         text  music "1"/"0", sound "1"/"0", language
//                                id 0..3, joined by ","
//   "changeController"     text  four "X,Y" entries joined by ";"
//
// Integers inside texts are plain decimals: no leading zeros or spaces, a
// minus sign only for negative values (layout coordinates).
#include <string>
#include <string_view>
#include <vector>

namespace ct {

class Store;

struct SaveKeys {
    static constexpr const char* kOpenLevel = "OpenLevel";
    static constexpr const char* kLevelInfo = "levelInfo";
    static constexpr const char* kTotalScore = "totalScore";
    static constexpr const char* kDimond = "dimond";
    static constexpr const char* kSelected = "selected";
    static constexpr const char* kUnlockededCharacter = "unlockededCharacter";
    static constexpr const char* kBoosters = "boosters";
    static constexpr const char* kMainSettings = "mainsettings";
    static constexpr const char* kChangeController = "changeController";

    /// "levelInfo" followed by the decimal of `level` ("levelInfo0").
    static std::string LevelInfo(int level);

    /// The fields between separators, empty ones included ("1,,0" gives
    /// "1", "", "0"; "" gives one empty field).
    static std::vector<std::string> Split(std::string_view text, char separator);
    /// The fields with `separator` between them.
    static std::string Join(const std::vector<std::string>& fields, char separator);
    /// Plain decimal: an optional '-' and digits, nothing else, in int range.
    /// False (and `value` unchanged) otherwise.
    static bool ParseInt(std::string_view text, int& value);
    /// An integer count ("dimond", "totalScore", "OpenLevel"): 0 when absent;
    /// a negative value is malformed like a non-number, so it too reads as 0,
    /// with a warning, and stays stored as it is.
    static int ReadCount(Store& store, std::string_view key);
};

} // namespace ct
