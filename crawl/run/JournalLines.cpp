/*
 * Converts run-journal records to and from text: Record joins a tag and its fields with tabs,
 * Fields splits a line back at each tab, and WholeLines cuts a text into lines. Record escapes
 * nothing, so callers pass each field through Escaped before it and through Unescaped after
 * Fields. That way a tab or line break inside a field cannot split the record.
 */
#include "crawl/run/JournalLines.h"

#include "crawl/text/Text.h"

#include <charconv>

namespace crawl::journal {
namespace {

constexpr char16_t Separator = u'\t';

} // namespace

std::u16string Escaped(std::u16string_view text)
{
    std::u16string escaped;
    for (const char16_t character : text) {
        switch (character) {
        case u'\\':
            escaped += u"\\\\";
            break;
        case u'\t':
            escaped += u"\\t";
            break;
        case u'\n':
            escaped += u"\\n";
            break;
        case u'\r':
            escaped += u"\\r";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

std::u16string Unescaped(std::u16string_view text)
{
    std::u16string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash as the very last character has nothing to escape and is kept as it is.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        switch (text[++i]) {
        case u't':
            plain += u'\t';
            break;
        case u'n':
            plain += u'\n';
            break;
        case u'r':
            plain += u'\r';
            break;
        // Any other escaped character stands for itself: a doubled backslash gives one backslash,
        // and an unknown pair such as backslash-x gives just x.
        default:
            plain += text[i];
        }
    }
    return plain;
}

std::vector<std::u16string_view> Fields(std::u16string_view record)
{
    std::vector<std::u16string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = record.find(Separator, start);
        // With no tab left, end is npos and substr takes the rest, so an empty record still yields
        // one empty field.
        fields.push_back(record.substr(start, end - start));
        if (end == std::u16string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

std::optional<std::int64_t> Number(std::u16string_view field)
{
    const std::string ascii = Utf16ToUtf8(field);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // from_chars takes no leading plus or blank, so "+5", " 5" and "12x" (it stops after 12) give
    // nothing, as do empty text and values beyond the int64 range.
    if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size()) {
        return std::nullopt;
    }
    return value;
}

std::u16string Record(std::u16string_view tag, std::initializer_list<std::u16string_view> fields)
{
    std::u16string record(tag);
    for (const std::u16string_view field : fields) {
        record += Separator;
        record += field;
    }
    return record;
}

std::vector<std::u16string_view> WholeLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(u'\n', start);
        // Text after the last line break is never returned: "a\nb" gives only "a", and text
        // without any line break gives no lines.
        if (end == std::u16string_view::npos) {
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace crawl::journal
