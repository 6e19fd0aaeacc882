// Turns the Mandarin readings of the Unicode character database into the compiled table the
// pinyin search looks characters up in: for every code point of the basic plane, the set of its
// readings without tones, "ü" written "v". Run by the build:
//   pinyin_table_gen <bzip2> <Unihan_Readings.txt.bz2> <output.cpp>
// Readings are taken from every field that gives modern Mandarin: the usual reading, the
// frequency-counted readings and the three dictionaries' readings, so that a character with
// several readings is found by any of them.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::set<std::string> kFields{"kMandarin", "kHanyuPinyin", "kHanyuPinlu", "kXHC1983", "kTGHZ2013"};

// One UTF-8 sequence decoded, pos moved past it; 0 on a malformed sequence.
char32_t decode(const std::string& text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(pos);
    int extra = first < 0x80         ? 0
                : (first >> 5) == 6  ? 1
                : (first >> 4) == 14 ? 2
                : (first >> 3) == 30 ? 3
                                     : -1;
    if (extra < 0 || pos + extra >= text.size() + (extra == 0 ? 1 : 0))
        return 0;
    char32_t value = extra == 0 ? first : first & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i)
        value = (value << 6) | (byte(pos + i) & 0x3F);
    pos += extra + 1;
    return value;
}

// The toneless ASCII spelling of one reading, or empty when it holds a letter not known here.
std::string toneless(const std::string& reading) {
    static const std::map<char32_t, char> letters{
        {U'ā', 'a'}, {U'á', 'a'}, {U'ǎ', 'a'}, {U'à', 'a'}, {U'ē', 'e'}, {U'é', 'e'}, {U'ě', 'e'},
        {U'è', 'e'}, {U'ê', 'e'}, {U'ế', 'e'}, {U'ề', 'e'}, {U'ī', 'i'}, {U'í', 'i'}, {U'ǐ', 'i'},
        {U'ì', 'i'}, {U'ō', 'o'}, {U'ó', 'o'}, {U'ǒ', 'o'}, {U'ò', 'o'}, {U'ū', 'u'}, {U'ú', 'u'},
        {U'ǔ', 'u'}, {U'ù', 'u'}, {U'ü', 'v'}, {U'ǖ', 'v'}, {U'ǘ', 'v'}, {U'ǚ', 'v'}, {U'ǜ', 'v'},
        {U'ń', 'n'}, {U'ň', 'n'}, {U'ǹ', 'n'}, {U'ḿ', 'm'}};
    std::string out;
    for (std::size_t pos = 0; pos < reading.size();) {
        const char32_t c = decode(reading, pos);
        if (c >= U'a' && c <= U'z')
            out += static_cast<char>(c);
        else if (c >= 0x300 && c <= 0x36F)
            continue; // a combining tone mark
        else if (const auto it = letters.find(c); it != letters.end())
            out += it->second;
        else
            return {};
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: pinyin_table_gen <bzip2> <Unihan_Readings.txt.bz2> <output.cpp>\n";
        return 2;
    }
    const std::string command = std::string("'") + argv[1] + "' -dc '" + argv[2] + "'";
    FILE* input = popen(command.c_str(), "r");
    if (!input) {
        std::cerr << "cannot run " << command << "\n";
        return 1;
    }
    std::map<char32_t, std::set<std::string>> readings;
    std::string line;
    char buffer[4096];
    std::size_t unknown = 0;
    while (fgets(buffer, sizeof buffer, input)) {
        line = buffer;
        if (line.rfind("U+", 0) != 0)
            continue;
        std::istringstream fields(line);
        std::string code, field, value;
        std::getline(fields, code, '\t');
        std::getline(fields, field, '\t');
        std::getline(fields, value);
        if (!kFields.contains(field))
            continue;
        const char32_t point = static_cast<char32_t>(std::stoul(code.substr(2), nullptr, 16));
        if (point > 0xFFFF)
            continue;
        // Values are space-separated; a dictionary entry is "location:reading,reading", a
        // counted one "reading(count)".
        std::istringstream entries(value);
        std::string entry;
        while (entries >> entry) {
            if (const auto colon = entry.find(':'); colon != std::string::npos)
                entry = entry.substr(colon + 1);
            if (const auto paren = entry.find('('); paren != std::string::npos)
                entry = entry.substr(0, paren);
            std::istringstream alternatives(entry);
            std::string reading;
            while (std::getline(alternatives, reading, ',')) {
                const std::string plain = toneless(reading);
                if (plain.empty())
                    ++unknown;
                else
                    readings[point].insert(plain);
            }
        }
    }
    if (pclose(input) != 0 || readings.empty()) {
        std::cerr << "reading " << argv[2] << " failed\n";
        return 1;
    }
    if (unknown > 0)
        std::cerr << "pinyin_table_gen: " << unknown << " readings with letters not known left out\n";

    std::map<std::string, int> syllableIds;
    for (const auto& [point, set] : readings)
        for (const auto& reading : set)
            syllableIds.emplace(reading, 0);
    std::vector<std::string> syllables;
    for (auto& [syllable, id] : syllableIds) {
        id = static_cast<int>(syllables.size());
        syllables.push_back(syllable);
    }
    // Sets are shared between code points: index 0 is the empty set.
    std::vector<int> sets{0};
    std::map<std::vector<int>, int> setIndex{{{}, 0}};
    std::vector<int> setOf(0x10000, 0);
    for (const auto& [point, set] : readings) {
        std::vector<int> ids;
        for (const auto& reading : set)
            ids.push_back(syllableIds.at(reading));
        auto [it, added] = setIndex.emplace(ids, static_cast<int>(sets.size()));
        if (added) {
            sets.push_back(static_cast<int>(ids.size()));
            sets.insert(sets.end(), ids.begin(), ids.end());
        }
        setOf[point] = it->second;
    }
    if (sets.size() > 0xFFFF || syllables.size() > 0xFFFF) {
        std::cerr << "the table outgrew 16-bit indexes\n";
        return 1;
    }

    std::ofstream out(argv[3]);
    out << "// Made by pinyin_table_gen from the Unicode character database; do not edit.\n"
           "namespace zanvoro::pinyin_data {\n\n";
    out << "extern const int kSyllableCount = " << syllables.size() << ";\n";
    out << "extern const char* const kSyllables[] = {";
    for (std::size_t i = 0; i < syllables.size(); ++i)
        out << (i % 12 == 0 ? "\n    " : " ") << '"' << syllables[i] << "\",";
    out << "\n};\n\nextern const unsigned short kSets[] = {";
    for (std::size_t i = 0; i < sets.size(); ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << sets[i] << ',';
    out << "\n};\n\nextern const unsigned short kSetOfUnit[0x10000] = {";
    for (std::size_t i = 0; i < setOf.size(); ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << setOf[i] << ',';
    out << "\n};\n\n} // namespace zanvoro::pinyin_data\n";
    out.close();
    if (!out) {
        std::cerr << "writing " << argv[3] << " failed\n";
        return 1;
    }
    return 0;
}
