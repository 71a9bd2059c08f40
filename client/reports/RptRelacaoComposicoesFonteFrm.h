#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/LinhasPorServico.h"
#include "client/reports/RptFrm.h"
#include "client/reports/engine/Report.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vosk::widgets {
class DBGrid;
}

namespace vosk::shell {
class TDBFindForm;
class TDBTreeView;
} // namespace vosk::shell

namespace vosk::reports {

class SeletorLista;

// "Relatório de Composições": the price compositions of services of one source in one closed
// period. For each service its header, its composition (the DNIT standard, the analytic one down
// to the inputs, or the synthetic one of its direct items), the six totals of its price and, as
// asked, its complementary description and its picture. The services are every one priced in
// the period, or those of the code field and of "Serviços Selecionados" (picked from the group
// tree's grid, the code field or its search).
class TRptRelacaoComposicoesFonteForm : public TRptForm
{
    Q_OBJECT
public:
    explicit TRptRelacaoComposicoesFonteForm(
        data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TRptRelacaoComposicoesFonteForm() override;

    void GerarRelatorio() override;

    // The exit of the code field: the service of the source with that code, shown with its
    // description, or both cleared when there is none.
    void dbcServicoIniExit();
    // The code field's search, preset on the chosen source.
    void dbcServicoIniButtonClick();
    void btnAdicionarClick();
    void btnRemoverClick();
    // A move in the group tree: the grid shows the group's services, in the sort it had.
    void cdsGrupoServicoAfterScroll();

    // What the services window presets: its service's source, the shown price row's period, the
    // code, and the options by the page it shows.
    enum class Pagina { Sintetica, Analitica, Outra };
    void PrepararServico(
        const QString &fonte, qint64 codigo, int ano, int mes, int ordem, Pagina pagina);
    // What the search dialog's print menu presets: the lines of the services found and, when they
    // share one, their source.
    void PrepararServicos(const QStringList &linhas, const QString &fonte);

private:
    data::ClientDataSet cdsFonte;
    data::ClientDataSet cdsPeriodo; // closed (every one where the collection menu shows)
    data::ClientDataSet cdsConfig;
    data::ClientDataSet cdsGrupoServico;
    data::ClientDataSet cdsFindServicoGrupo; // the grid: the chosen group's services
    data::ClientDataSet cdsServico; // the service of the code field (dspServico)
    data::ClientDataSet cdsEmpresa;
    data::ClientDataSet cdsRptServico; // the services printed, with their price rows
    data::ClientDataSet cdsRptComposicao; // the direct composition of the service printed
    data::ClientDataSet cdsRptComposicaoResumo; // its analytic composition
    // Every printed service's analytic and direct composition rows, read before the layout.
    LinhasPorServico m_resumos;
    LinhasPorServico m_composicoes;
    Report rptRelacaoComposicoes;
    SubReport *subDnit = nullptr;
    SubReport *subAnalitica = nullptr;
    SubReport *subSintetica = nullptr;
    SubReport *subSinteticaInterna = nullptr; // in the analytic one's summary

    SeletorLista *lkpFonte = nullptr;
    SeletorLista *lkpPeriodo = nullptr;
    shell::TDBTreeView *treeGrupoServico = nullptr;
    widgets::DBGrid *gridServicos = nullptr;
    QLineEdit *dbcServicoIni = nullptr;
    QToolButton *btnServicoIni = nullptr; // the code field's search
    QLineEdit *edtDescIni = nullptr;
    QListWidget *lstIntervalos = nullptr; // "Serviços Selecionados"
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QCheckBox *chkSintetica = nullptr;
    QCheckBox *chkAnalitica = nullptr;
    QCheckBox *chkDescricaoComplementar = nullptr;
    QCheckBox *chkImagens = nullptr;
    std::unique_ptr<shell::TDBFindForm> FindServicoForm; // the code field's search

    void CriarControles();
    void CriarConjuntos();
    void AbrirReferencias();
    void MontarLayout();
    void MontarSubDnit(double largura);
    void MontarSubAnalitica(double largura);
    void MontarSubSintetica(double largura);
    void MontarSubSinteticaInterna(Band &banda, double largura);
    void MontarDescricao(Band &banda, double largura);
    Section &MontarComposicao(SubReport *&sub, double largura, DataSource &dados,
        const QString &composicao, bool dnit, bool &primeiro);
    void MontarTituloServico(Section &secao, double largura, const QString &composicao, bool dnit);
    void MontarResumo(Band &banda, double topo, double largura);
    void MontarGrupos(Section &secao, data::ClientDataSet &dados, double largura,
        const QStringList &rotulos, const std::vector<double> &colunas, bool &primeiro);
    // Before each service prints: its analytic composition taken, the subreports shown.
    void PrepararServicoImpresso();
    void CarregarComposicao();
    bool TemServicoAuxiliar();
    QString EncargoSocialDoPeriodo() const;
    void HabilitarSeletores(bool habilitar);
    QString Fonte() const;
    void AdicionarLinha(const QString &linha);
    void MostrarServicoEscolhido();

    DataSetSource m_servicos {cdsRptServico};
    DataSetSource m_composicao {cdsRptComposicao};
    DataSetSource m_resumo {cdsRptComposicaoResumo};
    DataSetSource m_empresa {cdsEmpresa};
    bool m_primeiroGrupoAnalitica = true;
    bool m_primeiroGrupoDnit = true;
    bool m_primeiroGrupoSintetica = true;
    QList<Item *> m_itensDescricao; // the complementary description's box
    QList<Item *> m_itensImagem; // the picture's box
    Image *m_imagem = nullptr;
};

} // namespace vosk::reports
