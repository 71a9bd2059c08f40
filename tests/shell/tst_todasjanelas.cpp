// Every window the main menu opens, opened from its entry as an administrator of the central
// installation against a real server on the small price base: every caption the user meets
// (labels, buttons, group boxes, tabs, column titles, record captions, the title, on every page
// of its tabs) and every message shown while it opens and its pages are gone through holds no
// column or table name of the database and no text mangled by a wrong character set; the window
// opens inside the main window's visible area, large enough for its controls, with the
// system's icon; a modal one sits over the main window.

#include "client/budget/Registro.h"
#include "client/pricebase/JanelasBasePrecos.h"
#include "client/pricebase/JanelasColeta.h"
#include "client/pricebase/JanelasFechamento.h"
#include "client/pricebase/JanelasPrecos.h"
#include "client/pricebase/JanelasReferencia.h"
#include "client/reports/Registro.h"
#include "client/shell/Acoes.h"
#include "client/shell/Direitos.h"
#include "client/shell/Icones.h"
#include "client/shell/MainFrm.h"
#include "client/shell/Sessao.h"
#include "tests/fixtures/ColetaPequena.h"
#include "tests/server/BrokerDeTeste.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vosk;

namespace {

// A column or table name of the schema: a four-letter prefix, a two-letter kind and a name
// ("peri_nr_ano", "FONT_SG_FONTE"), or a table, view or procedure ("tb_config").
const QRegularExpression NomeDoBanco(
    QStringLiteral(R"(\b(?:[a-z]{4}_(?:sg|nr|tx|nm|vl|pr|qn|dt|in|cd|im)_[a-z0-9_]+|)"
                   R"((?:tb|vw|spb|spu|sp)_[a-z0-9_]+)\b)"),
    QRegularExpression::CaseInsensitiveOption);
// UTF-8 read as Latin-1 ("CÃ³digo"), or a character that could not be read.
const QRegularExpression TextoEstragado(
    QStringLiteral("Ã[\\x{80}-\\x{BF}]|Â[\\x{A0}-\\x{BF}]|\\x{FFFD}"));

// A text a user meets, and where it is (the object's name).
using Texto = std::pair<QString, QString>;

// The window's texts a user meets.
QList<Texto> Textos(QWidget *janela)
{
    QList<Texto> t;
    const auto anotar = [&t](const QObject *w, const QString &texto) {
        if (!texto.trimmed().isEmpty())
            t.append({texto, w->objectName()});
    };
    anotar(janela, janela->windowTitle());
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        if (w->isHidden())
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            anotar(l, l->text());
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            anotar(b, b->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            anotar(g, g->title());
        if (auto *abas = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < abas->count(); ++i)
                anotar(abas, abas->tabText(i));
        }
        // The column titles a view shows (a drop-down list's columns have none).
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
            const QHeaderView *cabecalho = nullptr;
            for (const QHeaderView *h : v->findChildren<QHeaderView *>()) {
                if (h->orientation() == Qt::Horizontal && h->parentWidget() == v)
                    cabecalho = h;
            }
            for (int c = 0; cabecalho && !cabecalho->isHidden() && c < v->model()->columnCount();
                 ++c) {
                if (!cabecalho->isSectionHidden(c))
                    anotar(v, v->model()->headerData(c, Qt::Horizontal).toString());
            }
        }
    }
    for (QAction *a : janela->findChildren<QAction *>()) {
        if (a->isVisible())
            anotar(a, a->text());
    }
    return t;
}

// The texts of the window with every page of its tabs shown in turn, as a user goes through
// them; the pages shown at first are shown again at the end.
QList<Texto> TextosDasPaginas(QWidget *janela)
{
    QList<Texto> t = Textos(janela);
    for (QTabWidget *abas : janela->findChildren<QTabWidget *>()) {
        if (!abas->isVisible())
            continue;
        const int atual = abas->currentIndex();
        for (int i = 0; i < abas->count(); ++i) {
            if (i == atual || !abas->isTabEnabled(i) || !abas->isTabVisible(i))
                continue;
            abas->setCurrentIndex(i);
            QTest::qWait(20);
            t += Textos(abas->widget(i));
        }
        abas->setCurrentIndex(atual);
    }
    return t;
}

bool Ruim(const QString &texto)
{
    return NomeDoBanco.match(texto).hasMatch() || TextoEstragado.match(texto).hasMatch();
}

// The texts holding a name of the database or mangled characters, each with where it is.
QStringList Ruins(const QList<Texto> &textos)
{
    QStringList ruins;
    for (const auto &[texto, onde] : textos) {
        if (Ruim(texto))
            ruins << QStringLiteral("%1 (%2)").arg(texto, onde);
    }
    return ruins;
}

QStringList Ruins(const QStringList &mensagens)
{
    QStringList ruins;
    for (const QString &m : mensagens) {
        if (Ruim(m))
            ruins << m;
    }
    return ruins;
}

bool MesmoIcone(const QIcon &a, const QIcon &b)
{
    return !a.isNull() && a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
}

} // namespace

class TstTodasJanelas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void janela_data();
    void janela();

private:
    std::unique_ptr<ServidorDeTeste> m_srv;
    std::unique_ptr<shell::TMainForm> m_principal;
};

void TstTodasJanelas::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>(fixtures::BancoModeloColetaPequena());
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_principal = std::make_unique<shell::TMainForm>();
    shell::TMainForm &p = *m_principal;
    m_srv->criarUsuario(
        QStringLiteral("admin"), QStringLiteral("senha-admin"), QStringLiteral("ro_admin"));
    entrarComSessao(p.ConnectionBroker(), m_srv->porta(), QStringLiteral("admin"),
        QStringLiteral("senha-admin"));
    reports::RegistrarRelatorios(p);
    budget::RegistrarJanelasOrcamento(p);
    pricebase::RegistrarJanelasBasePrecos(p);
    pricebase::RegistrarJanelasPrecos(p);
    pricebase::RegistrarJanelasColeta(p);
    pricebase::RegistrarJanelasFechamento(p);
    pricebase::RegistrarJanelasReferencia(p);
    p.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_admin"), true));
    p.resize(1280, 800);
    exibir(&p);
}

void TstTodasJanelas::cleanupTestCase()
{
    m_principal.reset();
}

void TstTodasJanelas::janela_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("nome");
    for (const shell::DefAcao &a : shell::Acoes()) {
        if (QByteArray(a.janela).isEmpty() || QByteArray(a.menu).isEmpty()
            || a.direito == shell::ClasseDireito::Oculta)
            continue;
        QTest::newRow(a.nome) << QString::fromLatin1(a.nome) << QString::fromLatin1(a.janela);
    }
}

void TstTodasJanelas::janela()
{
    QFETCH(QString, acao);
    QFETCH(QString, nome);
    shell::TMainForm &p = *m_principal;
    if (!p.entradaHabilitada(acao))
        QSKIP("no window is built for this entry yet");
    RegistroMensagens mensagens;

    // A window shown modally is checked while it is up, then closed.
    QStringList ruinsModal;
    bool modal = false;
    QTimer vigia;
    connect(&vigia, &QTimer::timeout, this, [&] {
        QWidget *d = QApplication::activeModalWidget();
        if (!d || d->objectName() != nome)
            return;
        vigia.stop();
        modal = true;
        QTest::qWait(50);
        ruinsModal = Ruins(Textos(d));
        const QPoint centro = p.geometry().center();
        QVERIFY2((d->frameGeometry().center() - centro).manhattanLength() < 40,
            "a modal window not over the main window");
        QVERIFY(MesmoIcone(d->windowIcon(), shell::IconePrograma()));
        d->close();
    });
    vigia.start(50);
    p.acao(acao)->trigger();
    vigia.stop();
    QVERIFY2(ruinsModal.isEmpty(), qPrintable(ruinsModal.join(u'\n')));

    if (!modal) {
        QWidget *janela = p.formulario(nome);
        QVERIFY2(janela, qPrintable(nome));
        QTest::qWait(100); // the first-show step reads the window's data
        auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
        QVERIFY(sub);
        const QRect area = p.mdiArea()->viewport()->rect();
        QVERIFY2(area.contains(sub->geometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5x%6")
                           .arg(sub->x())
                           .arg(sub->y())
                           .arg(sub->width())
                           .arg(sub->height())
                           .arg(area.width())
                           .arg(area.height())));
        const QSize minimo = sub->minimumSizeHint().boundedTo(area.size());
        QVERIFY2(sub->width() >= minimo.width() && sub->height() >= minimo.height(),
            "the window is smaller than its controls");
        QVERIFY(MesmoIcone(sub->windowIcon(), shell::IconePrograma()));
        const QStringList ruins = Ruins(TextosDasPaginas(janela));
        QVERIFY2(ruins.isEmpty(), qPrintable(ruins.join(u'\n')));
        fecharJanela(janela);
    }
    const QStringList mensagensRuins = Ruins(mensagens.textos());
    QVERIFY2(mensagensRuins.isEmpty(), qPrintable(mensagensRuins.join(u'\n')));
}

QTEST_MAIN(TstTodasJanelas)
#include "tst_todasjanelas.moc"
