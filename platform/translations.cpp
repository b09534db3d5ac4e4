#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tokki::platform {

bool LoadJapaneseQtTexts() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Kept on the application so that it lives as long as the texts are used.
    if (app->findChild<QTranslator*>(QStringLiteral("tokkiQtJapanese")))
        return true;
    auto* translator = new QTranslator(app);
    translator->setObjectName(QStringLiteral("tokkiQtJapanese"));
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace tokki::platform
