/*
 * Keeps a process-wide title for message boxes, installs Qt's Brazilian Portuguese translations,
 * and sets glibc malloc thresholds so freed memory stays in the heap.
 */
#include "core/Aplicacao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <malloc.h>

namespace vosk {

namespace {

QString &titulo()
{
    // Function-local static, initialised on first use and empty until a title is set.
    static QString t;
    return t;
}

} // namespace

void DefinirTituloAplicacao(const QString &t)
{
    titulo() = t;
}

QString TituloAplicacao()
{
    // An empty title falls back to the application name, so setting "" restores the default.
    return titulo().isEmpty() ? QCoreApplication::applicationName() : titulo();
}

bool CarregarTraducoesQt(QCoreApplication &app)
{
    // Parented to app so it lives as long as the application; deleted at once when loading fails.
    auto *traducao = new QTranslator(&app);
    // "qt_pt_BR" gathers the catalogues of Qt's modules (qtbase: dialogs, buttons, menus).
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}

void ReterMemoriaLiberada()
{
    // 32 << 20 bytes is 32 MiB kept before trimming; 16 << 20 is 16 MiB, below which allocations
    // come from the heap rather than separate mappings.
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
}

} // namespace vosk
