// INI files: profiles.ini through ProfileStore and report.ini's keys through IniFile, each read from
// a file's bytes in UTF-8 or code page 1251 as the program finds them. Everything stays in memory
// (loadBytes / fileBytes are what load and save do around the disk), so an input costs no I/O.
//
// First byte of the input, bits 0-1, chooses how the rest becomes the file:
//   0 as it is (the reader guesses the encoding), 1 behind a UTF-8 byte-order mark,
//   2 read as UTF-8 and written in code page 1251, 3 as it is with a byte that is not UTF-8 appended
#include "core/config/ProfileStore.h"
#include "core/text/Cp1251.h"
#include "core/text/Dictionary.h"
#include "core/text/IniFile.h"
#include "fuzz/FuzzSupport.h"

#include <array>
#include <optional>
#include <utility>

namespace {

using Key = std::pair<const char*, const char*>;

// report.ini as the report settings read it.
constexpr std::array<Key, 20> kReportKeys{{
    {"заголовки", "имя"}, {"заголовки", "объект"}, {"заголовки", "организация"},
    {"заголовки", "исполнитель"}, {"заголовки", "символ_давления"},
    {"границы", "верх1"}, {"границы", "низ1"}, {"границы", "верх2"}, {"границы", "низ2"},
    {"границы", "верх3"}, {"границы", "низ3"}, {"время", "мин"}, {"время", "макс"},
    {"галки", "0"}, {"галки", "1"}, {"галки", "2"}, {"галки", "3"}, {"галки", "4"}, {"галки", "5"},
    {"галки", "6"},
}};

constexpr std::size_t kSymbol = 4;
constexpr std::size_t kMaxProfilesTried = 8;

QByteArray fileBytes(std::uint8_t mode, const QByteArray& rest)
{
    switch (mode & 3) {
    case 1: return QByteArray("\xEF\xBB\xBF") + rest;
    case 2: return Cp1251::encode(QString::fromUtf8(rest));
    case 3: return rest + QByteArray(1, '\xFF');
    }
    return rest;
}

struct ReportValues
{
    std::array<QString, kReportKeys.size()> text;
    std::array<bool, kReportKeys.size()> flag{};
    std::array<int, kReportKeys.size()> number{};
    bool operator==(const ReportValues&) const = default;
};

ReportValues readReport(const IniFile& ini)
{
    ReportValues out;
    for (std::size_t i = 0; i < kReportKeys.size(); ++i) {
        const QString section = QString::fromUtf8(kReportKeys[i].first);
        const QString key = QString::fromUtf8(kReportKeys[i].second);
        out.text[i] = ini.readString(section, key, QStringLiteral("default"));
        out.flag[i] = ini.readBool(section, key, false);
        out.number[i] = ini.readInteger(section, key, -1);
    }
    return out;
}

// An in-memory document as load() leaves it: bytes larger than the file limit are refused there.
std::optional<IniFile> loaded(const QByteArray& bytes)
{
    if (bytes.size() > IniFile::kMaxFileSize)
        return std::nullopt;
    IniFile ini{QString()};
    ini.loadBytes(bytes);
    return ini;
}

void report(const QByteArray& bytes)
{
    std::optional<IniFile> ini = loaded(bytes);
    if (!ini)
        return;
    const ReportValues before = readReport(*ini);
    for (const QString& section : ini->sections())
        fuzz::require(ini->hasSection(section), "a listed section is found");

    // Setting the pressure symbol rewrites the file: every other setting must read back the same.
    ini->writeString(QStringLiteral("заголовки"), QStringLiteral("символ_давления"), QStringLiteral("P"));
    const std::optional<IniFile> again = loaded(ini->fileBytes());
    fuzz::require(again.has_value(), "a saved report.ini loads");
    ReportValues after = readReport(*again);
    fuzz::require(after.text[kSymbol] == QLatin1String("P"), "the symbol written reads back");
    after.text[kSymbol] = before.text[kSymbol];
    after.flag[kSymbol] = before.flag[kSymbol];
    after.number[kSymbol] = before.number[kSymbol];
    fuzz::require(after == before, "saving keeps every other report setting");
}

void profiles(const QByteArray& bytes, const ChoiceTexts& texts)
{
    std::optional<IniFile> ini = loaded(bytes);
    if (!ini)
        return;
    const QString last = QString::fromLatin1(ProfileStore::kLastProfile);
    std::size_t tried = 0;
    for (const QString& name : ini->sections()) {
        if (++tried > kMaxProfilesTried)
            break;
        for (const AlarmKind alarm : {AlarmKind::None, AlarmKind::T, AlarmKind::TwoPt, AlarmKind::RHT})
            ProfileStore::readProfile(*ini, name, texts, alarm);
    }
    // A confirmed save keeps the table as "last_profile" in the same file.
    const std::optional<ProfileStore::Loaded> previous = ProfileStore::readProfile(*ini, last, texts, AlarmKind::RHT);
    ProfileStore::writeProfile(*ini, last, previous ? previous->cells : ProfileCells{}, texts);
    const std::optional<IniFile> after = loaded(ini->fileBytes());
    fuzz::require(after.has_value(), "a saved profiles.ini loads");
    fuzz::require(after->sections().contains(last, Qt::CaseInsensitive), "the saved profile is listed");
    fuzz::require(ProfileStore::readProfile(*after, last, texts, AlarmKind::RHT).has_value(),
                  "the saved profile loads");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ChoiceTexts texts = ChoiceTexts::of(Dictionary());
    if (size == 0)
        return 0;
    const QByteArray bytes =
        fileBytes(data[0], QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1)));
    report(bytes);
    profiles(bytes, texts);
    return 0;
}
