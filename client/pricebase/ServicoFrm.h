#pragma once

#include "client/pricebase/ImagensCatalogo.h"
#include "client/pricebase/JanelaCatalogo.h"
#include "client/pricebase/ServicoComposicao.h"
#include "client/pricebase/ServicoPaginas.h"
#include "packet/Packet.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace vosk::shell {
class TFindInsumoForm;
class TDBFindForm;
} // namespace vosk::shell

namespace vosk::pricebase {

// "Serviço": the catalogue services with their price rows per period (newest first), the
// synthetic composition of the shown price row edited in place (F4 an input, F5 an auxiliary
// service), the analytic composition and the totals priced by the engine as the user types,
// the revision of a published service into the open period, disabling, deleting, duplicating,
// the where-used list and the complementary description.
//
// The unit: ServicoFrm.cpp the actions; ServicoFrmMontagem.cpp the datasets and the metadata;
// ServicoFrmLigacoes.cpp the events of the datasets and the widgets, wired to the handlers;
// ServicoPaginas the widgets of the pages; ServicoComposicao the pricing of the composition
// shown (no widgets).
class TServicoForm : public JanelaCatalogo
{
    Q_OBJECT
public:
    explicit TServicoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TServicoForm() override;

    // Shows a service (saving first what is being edited), on its newest price row.
    void AbrirServico(const QString &fonte, int codigo);

    // Ctrl+P: the composition report of the shown service, its price row's period and the page
    // shown; the report windows' library installs what opens it (nothing until it does).
    struct PedidoComposicao
    {
        QString fonte;
        int codigo = 0;
        Periodo periodo;
        enum class Pagina { Sintetica, Analitica, Outra } pagina = Pagina::Outra;
    };
    static std::function<void(const PedidoComposicao &)> &ImprimirComposicao();

protected:
    void FormCreate() override;

    void actInserirExecute() override;
    void actAlterarExecute() override;
    void actSalvarExecute() override;
    void actDesfazerExecute() override;
    void actAtualizarExecute() override;
    void actImprimirExecute() override;
    void dtsCadastroStateChange() override;
    void pgcComposicaoChange();
    // F4 ('I') and F5 ('S') on the code column: the item search for the current row.
    void dbxInsumoServicoCustomDlg(QChar tipo);

    // JanelaCatalogo
    void ItemMostrado(bool aposPesquisa) override;
    bool CopiaParaPeriodoAberto() const override;
    void CopiarParaPeriodoAberto(const Periodo &aberto) override;
    std::unique_ptr<TDlgGrupoForm> CriarDialogoGrupo(qint64 atual) override;
    void MostrarOndeUsado(const Periodo &periodo) override;
    void ExcluirItem() override;
    void AtualizarPeriodos() override;
    void CarregarReferencias() override;
    void EditarListas(bool editar) override;
    QString CampoInicial() const override;

private:
    // building (ServicoFrmMontagem.cpp)
    void CriarConjuntosServico();
    void CriarCamposComposicao();
    void CriarCamposResumo();
    // wiring (ServicoFrmLigacoes.cpp)
    void Ligar();
    void LigarConjuntos();
    void LigarComposicao();
    void LigarGrades();
    // behaviour (ServicoFrm.cpp)
    Periodo PeriodoMostrado() const;
    void AtualizarTitulo();
    void AtualizarTotais();
    void CarregarComposicao(bool forcar = false);
    bool ComposicaoCarregada(const Periodo &p) const;
    int ItensDaLinhaEditada();
    void CarregarConversao();
    void Recalcular();
    void MontarComposicaoAnalitica();
    void NovaLinhaPreco(const Periodo &periodo, const QString &padrao,
        const packet::Value &producao, qint64 revisao);
    QDateTime PreencherLinhaPreco(
        const QString &padrao, const packet::Value &producao, qint64 revisao);
    void MarcarRevisao(const QDateTime &quando);
    void CopiarComposicao(const QList<LinhaComposicao> &linhas);
    void cdsComposicaoNewRecord();
    void NovaLinhaComposicao();
    QString RecusaFonteComposicao(const data::Field &campo);
    void cdsServicoPrecoNewRecord();
    void cdsServicoPrecoBeforeEdit();
    void PeriodoValidate(data::Field &campo);
    void AbrirFotoItem();
    void AbrirItemAuxiliar();

    data::ClientDataSet *cdsComposicao = nullptr;
    data::ClientDataSet *cdsComposicaoResumo = nullptr;
    data::ClientDataSet *cdsServicoConversao = nullptr;
    data::ClientDataSet *cdsFindInsumoPreco = nullptr;
    data::ClientDataSet *cdsFindServicoPreco = nullptr;
    widgets::DataSource *dtsComposicao = nullptr;
    widgets::DataSource *dtsComposicaoResumo = nullptr;
    shell::TFindInsumoForm *FindInsumoForm = nullptr;
    shell::TDBFindForm *FindServicoForm = nullptr;
    PaginasServico m_paginas;
    MiniaturasGrade m_miniaturas;
    ComposicaoServico m_composicao;
    bool m_segurarAnalitica = false; // during a save and the copy of a revision
};

} // namespace vosk::pricebase
