#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace crawl {

// What a result file left by an earlier run holds: its whole lines (a last line without its
// CR LF is torn, as after a power cut) and its rows after the header.
struct WrittenRows {
    // The bytes up to the end of the last whole line.
    std::uint64_t wholeLength = 0;
    // The whole rows after the header line.
    std::int64_t count = 0;
};

// Reads the result file at `path` piece by piece and calls `eachLink` with the value of the
// "Ссылка" column (the last one) of every whole row after the header. Throws crawl::Error
// "Cannot open file "<path>". ..." when it cannot be read.
WrittenRows ReadWrittenRows(const std::u16string& path,
                            const std::function<void(std::u16string_view link)>& eachLink);

} // namespace crawl
