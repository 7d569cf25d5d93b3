/*
 * Turns a table of keyed English texts into a JavaScript object of key to text, using the Chinese
 * translation filed under the context when the tag asks for Chinese and one exists, else the
 * English.
 */
#include "web/page_texts.h"

#include "form/form1.h"
#include "form/translations.h"

namespace miralto::web {

emscripten::val TextsIn(std::string_view context, TextTable table, const std::string& tag) {
  const bool chinese = form::LanguageOf(tag) == form::Language::kChinese;
  emscripten::val texts = emscripten::val::object();
  // A key listed twice keeps its later text, as each set overwrites the object's property.
  for (const auto& [key, english] : table) {
    const std::string_view translated = chinese ? form::Chinese(context, english) : "";
    texts.set(key, std::string(translated.empty() ? english : translated));
  }
  return texts;
}

}  // namespace miralto::web
