/*
 * Converts one vCard, held as UTF-8 byte views, into the import's card fields. A Conversion is
 * made per card: it first records the kind of each property once, then fills the name, company,
 * post, telephones, email, web address, address, class path, notes and UID in turn. Values that
 * find no field go to m_remark as lines, which remark() joins after the NOTEs into the memo field.
 * Thread-local candidate lists keep their strings from card to card. The QString overload copies a
 * VCard into the byte layout, converts it and turns the result back into text.
 */
#include "VCardToCard.h"

#include "ClassPath.h"
#include "NoteDate.h"
#include "PersonName.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

namespace zanvoro {
namespace {

using Bytes = QByteArrayView;

constexpr Bytes kNone("\xE6\x97\xA0"); // 无
// Indices into ImportedCardBytes::fields, whose order follows CardRecord::textColumns(), so this
// order must match that one.
enum Field { Name, Company, Post, Telephone, Address, Zip, Email, Http, Fax, Mobile, CardMemo };

void append(std::string& to, Bytes bytes) {
    to.append(bytes.data(), std::size_t(bytes.size()));
}

// A value without its backslash escapes: "\\", "\;", "\," and "\:" (which some writers put
// before a colon) stand for the character; "\n" and "\N" for a line break, except in 2.1, which
// writes line breaks in quoted-printable and keeps "\n" as it is. Any other backslash stays.
void unescape(Bytes text, VCardVersion version, std::string& out) {
    // Callers reuse `out` from piece to piece and card to card, so it is emptied first.
    out.clear();
    if (!text.contains('\\')) {
        out.assign(text.data(), std::size_t(text.size()));
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash at the very end is kept. Examples: "a\;b" gives "a;b"; "C:\path" keeps its
        // backslash since "p" has no meaning; in 2.1 "x\ny" stays as written.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char next = text[i + 1];
        if (next == '\\' || next == ';' || next == ',' || next == ':') {
            out += next;
            ++i;
        } else if (version != VCardVersion::V21 && (next == 'n' || next == 'N')) {
            out += '\n';
            ++i;
        } else {
            out += c;
        }
    }
}

// Calls `piece` with each stretch between the separators that are not escaped, as written.
template <typename Piece> void forEachPiece(Bytes text, char separator, Piece piece) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The escaped character is skipped, so "a\;b;c" gives "a\;b" and "c" as written, the
        // escape left for unescape().
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == separator) {
            piece(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    // The last stretch is always given, so empty text gives one empty piece and "a;" gives "a" and
    // "".
    piece(text.sliced(start));
}

// The pieces between the separators that are not escaped, each unescaped, into `pieces` (whose
// strings are reused).
void splitInto(Bytes text, char separator, VCardVersion version, std::vector<std::string>& pieces) {
    std::size_t count = 0;
    forEachPiece(text, separator, [&](Bytes piece) {
        // Slots are added only when the vector is short; the strings of earlier calls are
        // overwritten, keeping their capacity.
        if (count == pieces.size())
            pieces.emplace_back();
        unescape(piece, version, pieces[count++]);
    });
    // Drops the slots left over from an earlier call with more pieces.
    pieces.resize(count);
}

std::vector<std::string> split(Bytes text, char separator, VCardVersion version) {
    std::vector<std::string> pieces;
    splitInto(text, separator, version, pieces);
    return pieces;
}

Bytes view(const std::string& text) {
    return {text.data(), qsizetype(text.size())};
}

// A type in lower case as the toolkit writes it, without its blanks.
std::string lowerType(Bytes type) {
    const Bytes trimmed = Utf8Text::trimmed(type);
    // Non-ASCII types are lowered through QString so letters outside ASCII fold too; ASCII ones
    // are lowered in place.
    if (!Utf8Text::isAscii(trimmed)) {
        const QByteArray lower = QString::fromUtf8(trimmed).toLower().toUtf8();
        return std::string(lower.constData(), std::size_t(lower.size()));
    }
    std::string out(trimmed.data(), std::size_t(trimmed.size()));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// A type as the remark names it; the types that say nothing to the reader give nothing.
Bytes typeLabel(const std::string& type) {
    static constexpr std::pair<Bytes, Bytes> kLabels[]{
        {"work", "工作"}, {"home", "住宅"},    {"cell", "手机"},
        {"fax", "传真"},  {"pager", "寻呼机"}, {"video", "视频"},
    };
    static constexpr Bytes kSilent[]{"voice", "pref", "internet", "x400", "text"};
    const Bytes name = view(type);
    // Silent types are tested first; a type that is neither silent nor known is shown as it is,
    // which means the returned view points into `type` and lasts only as long as it does.
    for (const Bytes silent : kSilent)
        if (silent == name)
            return {};
    for (const auto& [known, label] : kLabels)
        if (known == name)
            return label;
    return name;
}

// An address of any program in one line: the parts in the order of the address's language.
void addressText(const std::vector<std::string>& parts, std::string& out) {
    auto part = [&parts](std::size_t i) {
        return i < parts.size() ? Utf8Text::trimmed(view(parts[i])) : Bytes();
    };
    // Part 2 (street) and part 5 (postal code, which goes to its own field) are not tested here:
    // when only they are filled, the street is taken as it is, untrimmed.
    if (!part(0).isEmpty() || !part(1).isEmpty() || !part(3).isEmpty() || !part(4).isEmpty() ||
        !part(6).isEmpty()) {
        bool han = false;
        for (const std::string& piece : parts)
            han = han || Utf8Text::hasHan(view(piece));
        static constexpr std::size_t kChinese[]{6, 4, 3, 2, 1, 0};
        static constexpr std::size_t kOther[]{0, 1, 2, 3, 4, 6};
        out.clear();
        for (const std::size_t i : han ? std::span(kChinese) : std::span(kOther)) {
            if (part(i).isEmpty())
                continue;
            // Chinese parts run together; others are joined by commas, e.g. "", "", "1 Main St",
            // "Springfield", "IL", "62701", "USA" gives "1 Main St, Springfield, IL, USA".
            if (!han && !out.empty())
                out += ", ";
            append(out, part(i));
        }
        return;
    }
    if (parts.size() > 2)
        out = parts[2];
    else
        out.clear();
}

// The names of ORG (a company and its departments) joined by blanks, into `out`.
void organisation(Bytes value, VCardVersion version, std::string& out) {
    // One buffer per thread, reused for every piece of every ORG.
    thread_local std::string part;
    out.clear();
    forEachPiece(value, ';', [&](Bytes piece) {
        unescape(piece, version, part);
        // Blank departments are left out, so "Acme;;Sales" gives "Acme Sales".
        if (Utf8Text::isBlank(view(part)))
            return;
        if (!out.empty())
            out += ' ';
        out += part;
    });
}

// Whether an ASCII type, as written, is `lower` in lower case.
bool isType(Bytes type, Bytes lower) {
    // Only the whole type matches, so "Work" is work while "workphone" is not.
    return type.size() == lower.size() && type.compare(lower, Qt::CaseInsensitive) == 0;
}

// The types a field is chosen by, as bits.
enum class Type : unsigned { Work = 1, Cell = 2, Fax = 4, Pager = 8 };

unsigned bit(Type type) {
    return unsigned(type);
}

class Conversion {
public:
    Conversion(const VCardBytes& vcard, ImportedCardBytes& card)
        : m_vcard(vcard)
        , m_card(card) {}

    void run() {
        // The card is refilled for each vCard, so everything from the previous one is cleared;
        // fields are cleared one by one to keep their buffers.
        m_card.line = m_vcard.line;
        m_card.problems.clear();
        m_card.classPath.clear();
        m_card.notes.clear();
        m_card.uid.clear();
        for (std::string& field : m_card.fields)
            field.clear();
        // Has to come first: first() and forEach() read m_kinds. The order of the calls after it
        // sets the order of the remark lines.
        kinds();
        name();
        firstAndRest(Kind::Org, "公司", m_card.fields[Company],
                     [this](const VCardBytes::Property& p, std::string& out) {
                         organisation(m_vcard.view(p.value), m_vcard.version, out);
                     });
        firstAndRest(Kind::Title, "职称", m_card.fields[Post],
                     [this](const VCardBytes::Property& p, std::string& out) { text(p, out); });
        telephones();
        firstAndRest(Kind::Email, "电子邮件", m_card.fields[Email],
                     [this](const VCardBytes::Property& p, std::string& out) { trimmedText(p, out); });
        firstAndRest(Kind::Url, "网址", m_card.fields[Http],
                     [this](const VCardBytes::Property& p, std::string& out) { trimmedText(p, out); });
        addresses();
        categories();
        notes();
        if (const VCardBytes::Property* uid = first(Kind::Uid))
            trimmedText(*uid, m_card.uid);
        remark();
        // The name is not given the placeholder, so a card without a name keeps it empty next to
        // its problem.
        for (std::size_t i = 0; i < m_card.fields.size(); ++i)
            if (m_card.fields[i].empty() && i != Name)
                append(m_card.fields[i], kNone);
    }

private:
    // The properties that fill fields, each name compared once.
    enum class Kind : unsigned char { Other, Fn, N, Org, Title, Tel, Email, Url, Adr, Uid };

    static Kind kindOf(Bytes name) {
        static constexpr std::pair<Bytes, Kind> kKinds[]{
            {"FN", Kind::Fn},       {"N", Kind::N},     {"ORG", Kind::Org},
            {"TITLE", Kind::Title}, {"TEL", Kind::Tel}, {"EMAIL", Kind::Email},
            {"URL", Kind::Url},     {"ADR", Kind::Adr}, {"UID", Kind::Uid},
        };
        // Only names of a known length and first letter are compared.
        for (const auto& [known, kind] : kKinds)
            if (known.size() == name.size() && !name.isEmpty() && known.front() == name.front() &&
                std::memcmp(known.data(), name.data(), std::size_t(name.size())) == 0)
                return kind;
        return Kind::Other;
    }

    void kinds() {
        m_kinds.clear();
        for (const VCardBytes::Property& p : m_vcard.properties)
            m_kinds.push_back(kindOf(nameOf(p)));
    }

    // Calls `each` with every property of the kind, in file order.
    template <typename Each> void forEach(Kind kind, Each each) const {
        for (std::size_t i = 0; i < m_kinds.size(); ++i)
            if (m_kinds[i] == kind)
                each(m_vcard.properties[i]);
    }

    Bytes nameOf(const VCardBytes::Property& p) const { return m_vcard.view(p.name); }

    const VCardBytes::Property* first(Kind kind) const {
        for (std::size_t i = 0; i < m_kinds.size(); ++i)
            if (m_kinds[i] == kind)
                return &m_vcard.properties[i];
        return nullptr;
    }

    void text(const VCardBytes::Property& p, std::string& out) const {
        unescape(m_vcard.view(p.value), m_vcard.version, out);
    }
    std::string text(const VCardBytes::Property& p) const {
        std::string out;
        text(p, out);
        return out;
    }
    void trimmedText(const VCardBytes::Property& p, std::string& out) const {
        text(p, out);
        // `trimmed` views `out` itself: its offset is worked out before the erase moves the bytes.
        // Example: "  a b " gives from 2, size 3, hence "a b".
        const Bytes trimmed = Utf8Text::trimmed(view(out));
        if (trimmed.size() == qsizetype(out.size()))
            return;
        const std::size_t from = std::size_t(trimmed.data() - out.data());
        const std::size_t size = std::size_t(trimmed.size());
        out.erase(0, from);
        out.resize(size);
    }
    void parts(const VCardBytes::Property& p, std::vector<std::string>& out) const {
        splitInto(m_vcard.view(p.value), ';', m_vcard.version, out);
    }

    // The TYPE values in lower case: "TYPE=work,voice", "TYPE=work;TYPE=voice" and "WORK;VOICE"
    // alike, a quoted list "TYPE=\"work,voice\"" too; each given to `each`.
    template <typename Each> void forEachType(const VCardBytes::Property& p, Each each) const {
        for (qsizetype i = 0; i < p.parameterCount; ++i) {
            const VCardBytes::Parameter& parameter = m_vcard.parameters[std::size_t(p.firstParameter + i)];
            if (m_vcard.view(parameter.name) != "TYPE")
                continue;
            for (qsizetype v = 0; v < parameter.valueCount; ++v) {
                const Bytes value = m_vcard.view(m_vcard.values[std::size_t(parameter.firstValue + v)]);
                // Running to value.size() itself gives the stretch after the last comma; empty
                // stretches are skipped, so "work,,voice" gives "work" and "voice".
                for (qsizetype from = 0; from <= value.size();) {
                    qsizetype comma = value.indexOf(',', from);
                    if (comma < 0)
                        comma = value.size();
                    if (comma > from)
                        each(value.sliced(from, comma - from));
                    from = comma + 1;
                }
            }
        }
    }
    std::vector<std::string> types(const VCardBytes::Property& p) const {
        std::vector<std::string> types;
        forEachType(p, [&types](Bytes type) { types.push_back(lowerType(type)); });
        return types;
    }
    // The types a field is chosen by, as bits.
    unsigned typeBits(const VCardBytes::Property& p) const {
        unsigned bits = 0;
        forEachType(p, [&bits](Bytes written) {
            const Bytes trimmed = Utf8Text::trimmed(written);
            std::string lower;
            // ASCII types are matched case-insensitively as written; others are lowered first,
            // with `lower` holding the bytes the view points to.
            const Bytes type = Utf8Text::isAscii(trimmed) ? trimmed : view(lower = lowerType(trimmed));
            static constexpr std::pair<Bytes, Type> kTypes[]{
                {"work", Type::Work}, {"cell", Type::Cell}, {"fax", Type::Fax}, {"pager", Type::Pager}};
            for (const auto& [name, which] : kTypes)
                if (isType(type, name))
                    bits |= bit(which);
        });
        return bits;
    }

    void addRemark(Bytes what, const VCardBytes::Property& p, Bytes value) {
        std::string line(what.data(), std::size_t(what.size()));
        std::vector<Bytes> labels;
        // `all` has to outlive `labels`, whose views may point into its strings.
        const std::vector<std::string> all = types(p);
        for (const std::string& type : all) {
            const Bytes label = typeLabel(type);
            // Repeated labels are given once: "TYPE=work,WORK,voice" gives one label, voice being
            // silent.
            if (!label.isEmpty() && std::find(labels.begin(), labels.end(), label) == labels.end())
                labels.push_back(label);
        }
        if (!labels.empty()) {
            // The line is the label, then the type labels in brackets if any, then a colon and the
            // value.
            line += "（";
            for (std::size_t i = 0; i < labels.size(); ++i) {
                if (i > 0)
                    line += ',';
                append(line, labels[i]);
            }
            line += "）";
        }
        line += "：";
        append(line, value);
        m_remark.push_back(std::move(line));
    }

    void name() {
        std::string& name = m_card.fields[Name];
        if (const VCardBytes::Property* fn = first(Kind::Fn))
            text(*fn, name);
        // A blank FN falls back to N: its family and given parts, trimmed, joined by
        // PersonName::join.
        if (Utf8Text::isBlank(view(name))) {
            if (const VCardBytes::Property* n = first(Kind::N)) {
                const std::vector<std::string> pieces = split(m_vcard.view(n->value), ';', m_vcard.version);
                auto piece = [&pieces](std::size_t i) {
                    return i < pieces.size() ? QString::fromUtf8(Utf8Text::trimmed(view(pieces[i])))
                                             : QString();
                };
                const QByteArray joined = PersonName::join(piece(0), piece(1)).toUtf8();
                name.assign(joined.constData(), std::size_t(joined.size()));
            }
        }
        // A company's own card (a service number, say) has only ORG: phones show it by that name.
        for (std::size_t i = 0; i < m_kinds.size() && Utf8Text::isBlank(view(name)); ++i)
            if (m_kinds[i] == Kind::Org)
                organisation(m_vcard.view(m_vcard.properties[i].value), m_vcard.version, name);
        if (Utf8Text::isBlank(view(name)))
            m_card.problems.append(QStringLiteral("这张名片既没有姓名也没有公司名称，不能导入！"));
    }

    // The first value of the kind that is not blank fills the field, the others go to the remark.
    template <typename ValueOf>
    void firstAndRest(Kind kind, Bytes what, std::string& field, ValueOf valueOf) {
        forEach(kind, [&](const VCardBytes::Property& p) {
            // Until the field holds a value, each value is written straight into it; afterwards
            // into m_value and to the remark. A blank one is cleared so the next property can
            // still fill the field. Example: EMAIL "", EMAIL a@x, EMAIL b@y gives a@x in the field
            // and one remark line for b@y.
            std::string& value = field.empty() ? field : m_value;
            valueOf(p, value);
            if (Utf8Text::isBlank(view(value)))
                value.clear();
            else if (&value != &field)
                addRemark(what, p, view(value));
        });
    }

    // A property of a kind that may fill a field, with what is asked of it worked out once; the
    // candidates of a thread are kept from card to card, so their strings are made once.
    struct Candidate {
        const VCardBytes::Property* property = nullptr;
        std::string value;
        unsigned types = 0;
        std::vector<std::string> parts;
        bool taken = false;

        bool has(Type type) const { return (types & bit(type)) != 0; }
    };
    struct Candidates {
        std::vector<Candidate> all;
        std::size_t count = 0;

        // Only `count` is reset per card, so slots and their strings are reused; each slot's type
        // bits and taken flag are set again here.
        Candidate& add(const VCardBytes::Property& p, unsigned types) {
            if (count == all.size())
                all.emplace_back();
            Candidate& c = all[count++];
            c.property = &p;
            c.types = types;
            c.taken = false;
            return c;
        }
        // The first candidate not yet taken that `wanted` accepts, now taken; or null.
        template <typename Wanted> Candidate* take(Wanted wanted) {
            // Candidates are tried in file order.
            for (std::size_t i = 0; i < count; ++i) {
                if (!all[i].taken && wanted(all[i])) {
                    all[i].taken = true;
                    return &all[i];
                }
            }
            return nullptr;
        }
        template <typename Each> void forEachLeft(Each each) const {
            for (std::size_t i = 0; i < count; ++i)
                if (!all[i].taken)
                    each(all[i]);
        }
    };

    void telephones() {
        thread_local Candidates tels;
        // The list is thread-local, so count is reset for every card.
        tels.count = 0;
        forEach(Kind::Tel, [this](const VCardBytes::Property& p) {
            Candidate& c = tels.add(p, 0);
            trimmedText(p, c.value);
            // A leading "tel:" in any case is dropped, so "tel:+1-555" gives "+1-555".
            if (c.value.size() >= 4 && view(c.value).first(4).compare("tel:", Qt::CaseInsensitive) == 0)
                c.value.erase(0, 4);
            // An empty number takes back the slot just added, which is always the last one.
            if (c.value.empty())
                --tels.count;
            else
                c.types = typeBits(p);
        });
        auto isLine = [](const Candidate& c) {
            return !c.has(Type::Cell) && !c.has(Type::Fax) && !c.has(Type::Pager);
        };
        const auto fill = [this](Candidate* chosen, Field field) {
            if (chosen)
                m_card.fields[field].swap(chosen->value);
        };
        // Mobile is chosen before fax: given TEL;TYPE=cell,fax:1 and TEL;TYPE=fax:2, the mobile is
        // 1 and the fax 2.
        fill(tels.take([](const Candidate& c) { return c.has(Type::Cell); }), Mobile);
        fill(tels.take([](const Candidate& c) { return c.has(Type::Fax); }), Fax);
        // A work line is preferred, otherwise the first line of any other type, untyped ones
        // included; pagers never fill a field and go to the remark.
        Candidate* office = tels.take([&](const Candidate& c) { return isLine(c) && c.has(Type::Work); });
        fill(office ? office : tels.take(isLine), Telephone);
        tels.forEachLeft(
            [this](const Candidate& rest) { addRemark("电话", *rest.property, view(rest.value)); });
    }

    void addresses() {
        thread_local Candidates adrs;
        adrs.count = 0;
        forEach(Kind::Adr, [this](const VCardBytes::Property& p) {
            Candidate& c = adrs.add(p, 0);
            parts(p, c.parts);
            bool blank = true;
            for (const std::string& piece : c.parts)
                blank = blank && Utf8Text::isBlank(view(piece));
            // An ADR whose parts are all blank is dropped.
            if (blank)
                --adrs.count;
            else
                c.types = typeBits(p);
        });
        Candidate* chosen = adrs.take([](const Candidate& c) { return c.has(Type::Work); });
        if (!chosen)
            chosen = adrs.take([](const Candidate&) { return true; });
        auto zip = [](const Candidate& c) {
            return c.parts.size() > 5 ? Utf8Text::trimmed(view(c.parts[5])) : Bytes();
        };
        if (chosen) {
            addressText(chosen->parts, m_card.fields[Address]);
            // The zip field was cleared in run(), so it gets exactly the postal code of the chosen
            // address.
            append(m_card.fields[Zip], zip(*chosen));
        }
        adrs.forEachLeft([&](const Candidate& rest) {
            std::string text;
            addressText(rest.parts, text);
            if (!zip(rest).isEmpty()) {
                text += " 邮编：";
                append(text, zip(rest));
            }
            // Other addresses keep their postal code in their remark line.
            addRemark("地址", *rest.property, Utf8Text::trimmed(view(text)));
        });
    }

    // The first category that names a class is the card's class path (ClassPath); the others go to the
    // remark in one line.
    void categories() {
        std::string others;
        for (const VCardBytes::Property& p : m_vcard.properties) {
            if (nameOf(p) != "CATEGORIES")
                continue;
            for (const std::string& item : split(m_vcard.view(p.value), ',', m_vcard.version)) {
                const Bytes trimmed = Utf8Text::trimmed(view(item));
                if (trimmed.isEmpty())
                    continue;
                // Only while no class path was found does an item count as a class; every later
                // item, whatever it holds, goes to the other categories.
                if (m_card.classPath.empty()) { // an item of nothing but "/" and blanks names no class
                    for (const std::string& name : ClassPath::names(trimmed))
                        if (const Bytes kept = Utf8Text::trimmed(view(name)); !kept.isEmpty())
                            ClassPath::append(m_card.classPath, kept);
                    continue;
                }
                // The first of the other categories starts the line with its label; the rest
                // follow after commas.
                others += others.empty() ? "其他分类：" : ",";
                append(others, trimmed);
            }
        }
        if (!others.empty())
            m_remark.push_back(std::move(others));
    }

    void notes() {
        for (const VCardBytes::Property& p : m_vcard.properties) {
            if (nameOf(p) != "X-ZANVORO-NOTE")
                continue;
            std::string date;
            // The first DATE parameter with a value gives the date, made into its stored form by
            // NoteDate::fromVCard; only its first value is used. Without one the date stays empty,
            // which means none.
            for (qsizetype i = 0; i < p.parameterCount && date.empty(); ++i) {
                const VCardBytes::Parameter& parameter =
                    m_vcard.parameters[std::size_t(p.firstParameter + i)];
                if (m_vcard.view(parameter.name) != "DATE" || parameter.valueCount == 0)
                    continue;
                const QByteArray stored =
                    NoteDate::fromVCard(
                        QString::fromUtf8(m_vcard.view(m_vcard.values[std::size_t(parameter.firstValue)])))
                        .toUtf8();
                date.assign(stored.constData(), std::size_t(stored.size()));
                break;
            }
            m_card.notes.emplace_back(std::move(date), text(p));
        }
    }

    // The NOTEs, then every value that had no field of its own, a line each; line breaks as the
    // card database keeps them (CR LF).
    void remark() {
        std::string joined;
        bool firstLine = true;
        const auto add = [&](Bytes line) {
            if (!firstLine)
                joined += '\n';
            append(joined, line);
            firstLine = false;
        };
        for (const VCardBytes::Property& p : m_vcard.properties)
            if (nameOf(p) == "NOTE")
                add(view(text(p)));
        for (const std::string& line : m_remark)
            add(view(line));
        std::string& memo = m_card.fields[CardMemo];
        memo.clear();
        // Every line break becomes CR LF: "a\r\nb\nc" gives "a\r\nb\r\nc". A CR LF already present
        // is kept once, and a lone CR is left as it is.
        for (std::size_t i = 0; i < joined.size(); ++i) {
            if (joined[i] == '\r' && i + 1 < joined.size() && joined[i + 1] == '\n')
                continue;
            if (joined[i] == '\n')
                memo += '\r';
            memo += joined[i];
        }
    }

    const VCardBytes& m_vcard;
    ImportedCardBytes& m_card;
    std::vector<Kind> m_kinds; // of each property
    std::string m_value;       // a value for the remark
    std::vector<std::string> m_remark;
};

} // namespace

void VCardToCard::convert(const VCardBytes& vcard, ImportedCardBytes& card) {
    // Only the card's buffers and the thread-local lists carry over from card to card; the
    // Conversion is made anew for each.
    Conversion(vcard, card).run();
}

ImportedCard VCardToCard::convert(const VCard& vcard) {
    VCardBytes bytes;
    bytes.version = vcard.version;
    bytes.line = vcard.line;
    for (const VCardProperty& property : vcard.properties) {
        VCardBytes::Property read;
        read.group = bytes.keep(property.group.toUtf8());
        read.name = bytes.keep(property.name.toUtf8());
        // The index is taken before this property's parameters are appended, so the count is the
        // growth of the array.
        read.firstParameter = qsizetype(bytes.parameters.size());
        for (const VCardParameter& parameter : property.parameters) {
            VCardBytes::Parameter kept;
            kept.name = bytes.keep(parameter.name.toUtf8());
            kept.firstValue = qsizetype(bytes.values.size());
            kept.valueCount = parameter.values.size();
            for (const QString& value : parameter.values)
                bytes.values.push_back(bytes.keep(value.toUtf8()));
            bytes.parameters.push_back(kept);
        }
        read.parameterCount = qsizetype(bytes.parameters.size()) - read.firstParameter;
        read.value = bytes.keep(property.value.toUtf8());
        read.binary = property.binary;
        read.line = property.line;
        bytes.properties.push_back(read);
    }
    ImportedCardBytes made;
    convert(bytes, made);

    ImportedCard imported;
    imported.line = made.line;
    imported.problems = made.problems;
    imported.uid = QString::fromStdString(made.uid);
    CardRecord& card = imported.card;
    for (std::size_t i = 0; i < made.fields.size(); ++i)
        card.*CardRecord::textColumns()[i].field = QString::fromStdString(made.fields[i]);
    if (!made.classPath.empty())
        card.classPath = ClassPath::split(view(made.classPath));
    for (const auto& [date, text] : made.notes)
        card.notes.append({QString::fromStdString(date), QString::fromStdString(text)});
    return imported;
}

} // namespace zanvoro
