#pragma once
#include <string>
#include <vector>

namespace dm {

// One problem in the content, located well enough for an author to fix it without reading code.
struct ContentError {
    std::string file;   // relative to the content folder
    std::string field;  // dotted path inside the file, empty for the whole file
    std::string message;

    // "items/Potion.json: field "maxStack": expected an integer, found a string ("ten")"
    std::string Text() const;
};

using ContentErrors = std::vector<ContentError>;

}  // namespace dm
