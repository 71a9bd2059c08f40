#pragma once

#include "client/pricebase/JanelaCatalogo.h"

class QLabel;

namespace vosk::widgets {
class DBGrid;
class DBRecordView;
class DataSource;
} // namespace vosk::widgets

namespace vosk::shell {
class TFindInsumoForm;
}

namespace vosk::pricebase {

// "Insumo": the inputs of the price base with their adopted price per period (newest first),
// the equipment data and crew of equipment inputs with the hourly costs recomputed on every
// change, and their pictures; the revision of a reference input into the open period,
// disabling, deleting, duplicating, the where-used list and the group picker.
//
// The unit: InsumoFrm.cpp the actions; InsumoFrmMontagem.cpp the datasets, the metadata and the
// pages; InsumoFrmLigacoes.cpp the events of the datasets and the widgets, wired to the
// handlers; InsumoEquipamento the equipment page's reading for the cost engine.
class TInsumoForm : public JanelaCatalogo
{
    Q_OBJECT
public:
    explicit TInsumoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TInsumoForm() override;

    // Shows an input (saving first what is being edited), on its newest price row.
    void AbrirInsumo(const QString &fonte, int codigo);
    // Set by a window that opens this one to change one input: Alterar when shown, closed
    // after Salvar or Desfazer.
    void DefinirAbrirParaAlterar(bool abrir) { m_abrirParaAlterar = abrir; }

protected:
    void FormCreate() override;
    void AposExibir() override;

    void actInserirExecute() override;
    void actAlterarExecute() override;
    void actSalvarExecute() override;
    void actDesfazerExecute() override;
    void actAtualizarExecute() override;
    void pgcInsumoChange();
    // The hourly costs of the current equipment record from its values, its crew and the
    // fuel and labour prices of its period.
    void CalcularCustoEquipamento();

    // JanelaCatalogo
    void ItemMostrado(bool aposPesquisa) override;
    bool CopiaParaPeriodoAberto() const override;
    void CopiarParaPeriodoAberto(const Periodo &aberto) override;
    std::unique_ptr<TDlgGrupoForm> CriarDialogoGrupo(qint64 atual) override;
    void MostrarOndeUsado(const Periodo &periodo) override;
    void ExcluirItem() override;
    void EditarListas(bool editar) override;
    QString CampoInicial() const override;
    bool PodeEscolherPeriodo() const override;

private:
    // building (InsumoFrmMontagem.cpp)
    void CriarConjuntosInsumo();
    void CriarPaginaPrecos();
    void CriarPaginaEquipamento();
    void MontarPainel();
    // wiring (InsumoFrmLigacoes.cpp)
    void Ligar();
    void LigarCadastro();
    void LigarPrecos();
    void LigarEquipamento();
    // behaviour (InsumoFrm.cpp)
    void CarregarListasPreco();
    void MostrarCustos();
    QChar TipoGrupo() const;
    void cdsInsumoPrecoBeforeEdit();
    void cdsInsumoPrecoBeforePost();
    void insu_in_desativadoValidate();
    void AposSalvarOuDesfazerInsumo();

    data::ClientDataSet *cdsInsumoConversao = nullptr;
    data::ClientDataSet *cdsEquipamento = nullptr;
    data::ClientDataSet *cdsEquipe = nullptr;
    data::ClientDataSet *cdsCombustivel = nullptr; // the fuels with their prices in the period
    data::ClientDataSet *cdsMaoDeObra = nullptr; // the labour inputs with their prices
    widgets::DataSource *dtsEquipamento = nullptr;
    widgets::DataSource *dtsEquipe = nullptr;
    QWidget *tabPrecos = nullptr; // "Preços"
    QWidget *tabEquipamento = nullptr; // "Equipamento"
    widgets::DBRecordView *rvpEquipamento = nullptr;
    widgets::DBGrid *gridEquipe = nullptr;
    QLabel *lblCustoProdutivo = nullptr; // "Custo Produtivo:"
    QLabel *lblCustoImprodutivo = nullptr; // "Custo Improdutivo:"
    shell::TFindInsumoForm *FindInsumoForm = nullptr;
    Periodo m_periodoListas;
    int m_paginaAnterior = 0;
    bool m_painelColeta = false;
    bool m_trocandoPagina = false;
    bool m_abrirParaAlterar = false;
};

} // namespace vosk::pricebase
