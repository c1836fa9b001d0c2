#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text form of the run journal's records: one record a line, its fields separated by tabs,
// the first field its tag.
namespace crawl::journal {

// A field holds no tab and no line break: they, and the backslash, are written escaped.
std::u16string Escaped(std::u16string_view text);
std::u16string Unescaped(std::u16string_view text);

std::u16string Record(std::u16string_view tag, std::initializer_list<std::u16string_view> fields);
std::vector<std::u16string_view> Fields(std::u16string_view record);
// A field of decimal digits with an optional minus sign; nothing for any other text.
std::optional<std::int64_t> Number(std::u16string_view field);

// The whole lines of a text: a last line without its line break is torn and left out.
std::vector<std::u16string_view> WholeLines(std::u16string_view text);

} // namespace crawl::journal
