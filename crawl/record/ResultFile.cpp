#include "crawl/record/ResultFile.h"

#include "crawl/Error.h"
#include "crawl/platform/CodePage1251.h"
#include "crawl/platform/TickCount.h"
#include "crawl/record/CsvRow.h"

namespace crawl {
namespace {

constexpr std::string_view LineBreak = "\r\n";

} // namespace

std::u16string ResultFile::FileName(std::uint32_t tickCount)
{
    return u"data" + TickCountText(tickCount) + u".csv";
}

std::u16string ResultFile::FullPath(std::u16string_view folder, std::uint32_t tickCount)
{
    return std::u16string(folder) + FileName(tickCount);
}

void ResultFile::Create(std::u16string fullPath)
{
    file_.Create(fullPath);
    wholeLength_ = 0;
    try {
        WriteLine(HeaderRowText());
    } catch (...) {
        Close();
        throw;
    }
}

void ResultFile::Continue(std::u16string fullPath, std::uint64_t wholeLength)
{
    file_.OpenToAppend(fullPath);
    try {
        if (file_.Length() != wholeLength) {
            file_.Truncate(wholeLength);
        }
        wholeLength_ = wholeLength;
        if (wholeLength_ == 0) {
            WriteLine(HeaderRowText());
        }
    } catch (...) {
        Close();
        throw;
    }
}

void ResultFile::AppendRow(const MemberRecord& record)
{
    WriteLine(RowText(record));
}

void ResultFile::Close() noexcept
{
    file_.Close();
}

void ResultFile::WriteLine(std::u16string_view text)
{
    // Two writes, the text and then the break, each handed to the file before returning.
    const std::string bytes = ToCodePage1251(text);
    try {
        file_.Write(bytes);
        file_.Write(LineBreak);
    } catch (const Error&) {
        // Part of a row would read as a row of other values.
        file_.Truncate(wholeLength_);
        throw;
    }
    wholeLength_ += bytes.size() + LineBreak.size();
}

} // namespace crawl
