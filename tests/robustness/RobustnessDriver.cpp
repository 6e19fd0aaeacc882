// Runs one write of the program on a program folder, for the robustness suite (run.py), which kills
// it at random moments, fills its disk or feeds it damaged files. Prints "READY" just before the
// write begins and "DONE <ms>" when it is over (the milliseconds since READY), or "REFUSED <reason>" (exit
// status 1) when the program refused it or reported an error.
//
//   robustness_driver start   FOLDER            the program's start: a database of the Windows
//                                               program is converted, then the data module opens
//   robustness_driver newcard FOLDER            stores a new card
//   robustness_driver edit    FOLDER            edits the first card
//   robustness_driver delete  FOLDER            deletes the first card and its notes
//   robustness_driver subtree FOLDER KEY        deletes class KEY and every class below it
//   robustness_driver init    FOLDER            empties the card data (initialisation)
//   robustness_driver backup  FOLDER ARCHIVE    backs the database up into ARCHIVE
//   robustness_driver restore FOLDER ARCHIVE    restores ARCHIVE (converting a Windows archive)
//   robustness_driver upgrade FOLDER V1FILE     imports a V1.0 card database
#include "AppError.h"
#include "CardListQueries.h"
#include "DatabaseBackup.h"
#include "ErrorDisplay.h"
#include "JetReader.h"
#include "MessageBoxes.h"
#include "RestoreRun.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TFrmAddCard.h"
#include "TNodeData.h"
#include "TTreeUtils.h"
#include "Tfrmcsh.h"
#include "TreeFillNotifier.h"
#include "V1Upgrade.h"
#include "WindowsDatabaseStartup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <exception>
#include <optional>

using namespace zanvoro;

namespace {

// From READY on: how long the write took.
QElapsedTimer writing;

void say(const QString& line) {
    if (line == u"READY")
        writing.start();
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

// A write the program refused or reported an error for; what is on the stack is taken down as
// usual before the driver ends.
struct Refused {
    QString reason;
};

[[noreturn]] void refuse(const QString& reason) {
    throw Refused{reason};
}

// What the message boxes said beyond the confirmation: an error when there is any.
void refuseOnMessages(qsizetype expected) {
    const auto& shown = MessageBoxes::shown();
    if (shown.size() > expected)
        refuse(shown.last().text);
}

QTreeWidgetItem* nodeOf(QTreeWidget& tree, int key) {
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->parent() && TNodeData::of(*it).NodeID == key)
            return *it;
    return nullptr;
}

void run(const QString& path, const QString& folder, const QString& argument) {
    TDM dm(folder);
    if (path == u"start") {
        // As the program starts: the conversion, then the data module; each shows its own errors.
        say(QStringLiteral("READY"));
        ErrorDisplay::guard([&dm] { WindowsDatabaseStartup::run(dm); });
        ErrorDisplay::guard([&dm] { dm.DataModuleCreate(); });
        for (const ShownMessage& message : MessageBoxes::shown())
            if (message.icon != QMessageBox::Information)
                refuse(message.text);
        return;
    }
    dm.DataModuleCreate();
    if (!MessageBoxes::shown().isEmpty())
        refuse(QStringLiteral("the database did not open: ") + MessageBoxes::shown().last().text);
    if (path == u"newcard") {
        TFrmAddCard dialog(dm);
        dialog.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("新名片"));
        dialog.findChild<QLineEdit*>(QStringLiteral("edtCompany"))->setText(QStringLiteral("新公司"));
        say(QStringLiteral("READY"));
        dialog.SaveCard();
    } else if (path == u"edit" || path == u"delete") {
        SqlDataset list(dm.conn);
        list.setSql(QStringLiteral("select * from NameCard order by ID"));
        list.open();
        list.first();
        say(QStringLiteral("READY"));
        if (path == u"delete") {
            CardListQueries::deleteCard(dm, list, list.fieldByName(QStringLiteral("ID")).asInteger());
        } else {
            list.edit();
            list.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("改过的名字"));
            list.fieldByName(QStringLiteral("Address")).setValue(QString(2000, QChar(u'址')));
            list.post();
        }
    } else if (path == u"subtree") {
        QTreeWidget tree;
        auto classes = TTreeUtils::forClassSet(&tree, dm.conn);
        QEventLoop filled;
        QObject::connect(classes->FillNotifier(), &TreeFillNotifier::treeFilled, &filled, &QEventLoop::quit);
        classes->FillTree();
        filled.exec();
        QTreeWidgetItem* node = nodeOf(tree, argument.toInt());
        if (!node)
            refuse(QStringLiteral("no class ") + argument);
        say(QStringLiteral("READY"));
        if (!classes->DeleteNode(node))
            refuse(classes->LastStatus());
    } else if (path == u"init") {
        SqlDataset list(dm.conn);
        list.setSql(QStringLiteral("select * from NameCard order by ID"));
        list.open();
        Tfrmcsh dialog(dm, list);
        MessageBoxes::setNextAnswer(QMessageBox::Yes);
        say(QStringLiteral("READY"));
        dialog.cshClick();
        refuseOnMessages(1);
    } else if (path == u"backup") {
        say(QStringLiteral("READY"));
        DatabaseBackup::copy(dm.databasePath(), argument);
    } else if (path == u"restore") {
        say(QStringLiteral("READY"));
        RestoreRun::run(dm, argument);
    } else if (path == u"upgrade") {
        say(QStringLiteral("READY"));
        V1Upgrade upgrade(dm.conn);
        upgrade.run(argument);
    } else {
        std::fprintf(stderr, "unknown write path %s\n", qUtf8Printable(path));
        std::exit(2);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: robustness_driver PATH FOLDER [ARGUMENT]\n");
        return 2;
    }
    MessageBoxes::setScripted(true);
    JetReader::setHelperProgram(QStringLiteral(ZANVORO_JET_HELPER));
    std::optional<QString> reason;
    try {
        run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
            argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    } catch (const Refused& refused) {
        reason = refused.reason;
    } catch (const AppError& error) {
        reason = error.message();
    } catch (const std::exception& error) {
        reason = QString::fromLocal8Bit(error.what());
    }
    if (reason) {
        say(QStringLiteral("REFUSED ") + reason->replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return 1;
    }
    say(QStringLiteral("DONE %1").arg(writing.elapsed()));
    return 0;
}
