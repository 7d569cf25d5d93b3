// The page's own texts, kept in the translation file as the windows' are: a table of each part of
// the page names them by the key its script uses, with the English source text.
#pragma once

#include <emscripten/val.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace miralto::web {

using TextTable = std::span<const std::pair<const char*, std::string_view>>;

// {key: text} of `table` in the language of `tag`, from the translation file's `context`; a text
// without its translation stays English.
emscripten::val TextsIn(std::string_view context, TextTable table, const std::string& tag);

}  // namespace miralto::web
