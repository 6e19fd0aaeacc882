/*
 * Registers named options as pointers to the caller's own variables and writes into them while
 * walking the argument list. parse() works on a local copy of the number options, adding
 * --repetitions and, when takesCards is set, --cards, so calling it again does not stack
 * duplicates. The variables given to addFlag and addNumber must still exist when parse() runs.
 */
#include "BenchArguments.h"

#include <algorithm>

namespace zanvoro::bench {

void BenchArguments::addFlag(const char* name, bool& value) {
    m_flags.push_back({QString::fromLatin1(name), &value});
}

void BenchArguments::addNumber(const char* name, int& value, int minimum) {
    m_numbers.push_back({QString::fromLatin1(name), &value, minimum});
}

bool BenchArguments::parse(const QStringList& args) {
    std::vector<Number> numbers = m_numbers;
    numbers.push_back({QStringLiteral("--repetitions"), &repetitions, 1});
    if (takesCards)
        numbers.push_back({QStringLiteral("--cards"), &cards, 1});
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const auto flag =
            std::find_if(m_flags.begin(), m_flags.end(), [&arg](const Flag& f) { return f.name == arg; });
        if (flag != m_flags.end()) {
            *flag->value = true;
            continue;
        }
        const auto number =
            std::find_if(numbers.begin(), numbers.end(), [&arg](const Number& n) { return n.name == arg; });
        // A number option given as the last word has no value to read, so it drops to the branches
        // below and, since it starts with "--", fails.
        if (number != numbers.end() && i + 1 < args.size()) {
            bool ok = false;
            const int value = args.at(++i).toInt(&ok);
            if (!ok || value < number->minimum)
                return false;
            *number->value = value;
        } else if (takesPath && !arg.startsWith(QLatin1String("--")) && path.isEmpty()) {
            // Only the first bare word becomes the path; a second bare word fails the parse.
            path = arg;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace zanvoro::bench
