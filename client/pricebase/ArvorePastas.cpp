/*
 * A folder-only tree over a file-system model rooted at the machine's root, showing directories
 * and drives in one name column. Each change of the current item, whether made by the user or by
 * escolher, is stored in m_pasta through PastaComBarra and reported by pastaEscolhida, or reported
 * empty when no item is current.
 */
#include "client/pricebase/ArvorePastas.h"

#include "client/pricebase/ExportacaoBaseDados.h"
#include "client/widgets/ArquivosSemLeitura.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>

namespace vosk::pricebase {

ArvorePastas::ArvorePastas(QWidget *parent)
    : QTreeView(parent)
    , m_modelo(widgets::NovoModeloArquivos(this))
{
    setObjectName(QStringLiteral("ShellTreeView"));
    m_modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_modelo->setRootPath(QDir::rootPath());
    setModel(m_modelo);
    for (int coluna = 1; coluna < m_modelo->columnCount(); ++coluna)
        hideColumn(coluna);
    header()->hide();
    // Nothing is chosen until the user picks a folder; the home folder is only shown.
    scrollTo(m_modelo->index(QDir::homePath()));
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &atual) {
            m_pasta = atual.isValid() ? PastaComBarra(m_modelo->filePath(atual)) : QString();
            emit pastaEscolhida(m_pasta);
        });
}

void ArvorePastas::escolher(const QString &pasta)
{
    // cleanPath drops doubled separators and a trailing one so the model can find the index. An
    // unknown path gives an invalid index, which the currentChanged handler turns into an empty
    // folder.
    const QModelIndex indice = m_modelo->index(QDir::cleanPath(pasta));
    scrollTo(indice);
    setCurrentIndex(indice);
}

} // namespace vosk::pricebase
