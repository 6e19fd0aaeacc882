#include "BenchArguments.h"

namespace zanvoro::bench {

bool BenchArguments::parse(const QStringList& args) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        bool ok = true;
        if (arg == QLatin1String("--repetitions") && i + 1 < args.size())
            repetitions = args.at(++i).toInt(&ok);
        else if (arg == QLatin1String("--cards") && i + 1 < args.size())
            cards = args.at(++i).toInt(&ok);
        else if (!arg.startsWith(QLatin1String("--")) && path.isEmpty())
            path = arg;
        else
            return false;
        if (!ok || repetitions < 1 || cards < 1)
            return false;
    }
    return true;
}

} // namespace zanvoro::bench
