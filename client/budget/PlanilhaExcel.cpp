/*
 * Writes the budget copy as an .xlsx workbook with libxlsxwriter and replaces the chosen file only
 * once the workbook is complete. GravarPlanilhaExcel checks the destination, makes a private
 * temporary folder and calls escreverLivro. escreverLivro opens the workbook in constant-memory
 * mode, builds every format once in Formatos, lets prepararFolha set the page, widths, company
 * rows and headings, and then has Escritor write one row per budget row and the total row,
 * strictly top to bottom. The finished file is then read whole and written to the destination
 * through GravacaoArquivo, whose commit ends the save.
 */
#include "client/budget/PlanilhaExcel.h"

#include "core/ArquivoComum.h"
#include "core/GravacaoArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <array>

namespace vosk::budget {

namespace {

// Columns are indexed 0 to 6 everywhere; Titulos, Layout and every per-column format array have
// exactly this many entries.
constexpr int Colunas = 7; // A to G
// The three rows above the headings hold the company's lines; budget rows start right below, at
// index 4.
constexpr int LinhaTitulos = 3; // row 4, numbered from 0
// libxlsxwriter takes margins in inches: 36 / 72 = 0.5.
constexpr double Margem = 0.5; // 36 points, in inches
constexpr lxw_color_t Prata = 0xC0C0C0;
constexpr char NomeFolha[] = "Orçamento";

const char *const Titulos[Colunas]
    = {"ITEM", "DESCRIÇÃO DO ITEM", "UNID", "QUANT", "PREÇO UNIT", "VALOR TOTAL", "(%)"};

struct Coluna
{
    double largura;
    lxw_format_alignments alinhamento;
    const char *formato; // number format; null for text columns
};

// A's width is 18 with several works (set apart); B wraps its text.
constexpr std::array<Coluna, Colunas> Layout {{
    {15, LXW_ALIGN_LEFT, nullptr},
    {60, LXW_ALIGN_LEFT, nullptr},
    {6, LXW_ALIGN_CENTER, nullptr},
    {10, LXW_ALIGN_RIGHT, "##,##0.00##"},
    {16, LXW_ALIGN_RIGHT, "##,##0.00"},
    {16, LXW_ALIGN_RIGHT, "##,##0.00"},
    {7, LXW_ALIGN_RIGHT, "##,##0.00"},
}};

// Every format starts from Arial 10, so each cell keeps the sheet's font whatever else its format
// adds.
lxw_format *fonte(lxw_workbook *livro)
{
    lxw_format *f = workbook_add_format(livro);
    format_set_font_name(f, "Arial");
    format_set_font_size(f, 10);
    return f;
}

// The formats of the sheet, made once per workbook.
struct Formatos
{
    lxw_format *padrao; // every cell of the sheet: Arial 10
    lxw_format *nome; // row 1: bold
    lxw_format *cabecalho; // rows 2 and 3
    lxw_format *titulo; // row 4: bold, centred, borders, silver
    std::array<lxw_format *, Colunas> coluna; // the column's alignment, format and wrapping
    std::array<std::array<lxw_format *, Colunas>, 2> celula; // [bold][column]: with borders

    // Builds 4 + 7 + 14 = 25 formats: for each column, one format for the column itself and two
    // bordered cell formats, plain and bold. Column A's cell formats also wrap, in addition to B's
    // wrapping from formatarColuna. For example, celula[1][5] is bold, right-aligned,
    // thin-bordered, "##,##0.00".
    explicit Formatos(lxw_workbook *livro)
    {
        padrao = fonte(livro);
        nome = fonte(livro);
        format_set_bold(nome);
        cabecalho = fonte(livro);
        titulo = fonte(livro);
        format_set_bold(titulo);
        format_set_align(titulo, LXW_ALIGN_CENTER);
        format_set_border(titulo, LXW_BORDER_THIN);
        format_set_pattern(titulo, LXW_PATTERN_SOLID);
        format_set_bg_color(titulo, Prata);
        for (int c = 0; c < Colunas; ++c) {
            coluna[c] = fonte(livro);
            formatarColuna(coluna[c], c);
            for (int negrito = 0; negrito < 2; ++negrito) {
                lxw_format *f = fonte(livro);
                formatarColuna(f, c);
                format_set_border(f, LXW_BORDER_THIN);
                if (c == 0)
                    format_set_text_wrap(f);
                if (negrito)
                    format_set_bold(f);
                celula[negrito][c] = f;
            }
        }
    }

    // Alignment and number format come from Layout; here only column B (index 1) wraps.
    static void formatarColuna(lxw_format *f, int c)
    {
        format_set_align(f, uint8_t(Layout[c].alinhamento));
        if (Layout[c].formato)
            format_set_num_format(f, Layout[c].formato);
        if (c == 1)
            format_set_text_wrap(f);
    }
};

class Escritor
{
public:
    Escritor(lxw_worksheet *folha, const Formatos &formatos)
        : m_folha(folha)
        , m_formatos(formatos)
    { }

    lxw_error texto(lxw_row_t linha, lxw_col_t coluna, const QString &valor, lxw_format *formato)
    {
        // A text cell whatever it begins with: libxlsxwriter writes no formula here.
        const QByteArray utf8 = valor.toUtf8();
        return worksheet_write_string(m_folha, linha, coluna, utf8.constData(), formato);
    }

    lxw_error numero(lxw_row_t linha, lxw_col_t coluna, double valor, lxw_format *formato)
    {
        return worksheet_write_number(m_folha, linha, coluna, valor, formato);
    }

    lxw_error vazia(lxw_row_t linha, lxw_col_t coluna, lxw_format *formato)
    {
        return worksheet_write_blank(m_folha, linha, coluna, formato);
    }

    // Each write runs only while the previous one returned LXW_NO_ERROR, so the first error is
    // returned and the remaining cells are skipped. Group rows are bold in item, description,
    // total and percentage; unit, quantity and price always use the plain format.
    lxw_error orcamento(lxw_row_t r, const LinhaCopiaPlanilha &l)
    {
        const auto &f = m_formatos.celula[l.grupo ? 1 : 0];
        const auto &simples = m_formatos.celula[0];
        lxw_error e = texto(r, 0, l.item, f[0]);
        e = e ? e : texto(r, 1, l.descricao, f[1]);
        e = e
            ? e
            : (l.unidade.isEmpty() ? vazia(r, 2, simples[2]) : texto(r, 2, l.unidade, simples[2]));
        e = e ? e : opcional(r, 3, l.quantidade, simples[3]);
        e = e ? e : opcional(r, 4, l.preco, simples[4]);
        e = e ? e : numero(r, 5, l.total, f[5]);
        e = e ? e : numero(r, 6, l.percentual, f[6]);
        return e;
    }

    // The total row: bold label and value, the percentage fixed at 100, and bordered blanks in
    // columns A and C to E so the grid stays closed.
    lxw_error total(lxw_row_t r, double valor)
    {
        const auto &simples = m_formatos.celula[0];
        const auto &negrito = m_formatos.celula[1];
        lxw_error e = vazia(r, 0, simples[0]);
        e = e ? e : texto(r, 1, QStringLiteral("TOTAL DO ORÇAMENTO"), negrito[1]);
        for (lxw_col_t c = 2; c <= 4 && !e; ++c)
            e = vazia(r, c, simples[c]);
        e = e ? e : numero(r, 5, valor, negrito[5]);
        e = e ? e : numero(r, 6, 100, negrito[6]);
        return e;
    }

private:
    // A missing quantity or price is written as a blank bordered cell.
    lxw_error opcional(
        lxw_row_t r, lxw_col_t c, const std::optional<double> &valor, lxw_format *formato)
    {
        return valor ? numero(r, c, *valor, formato) : vazia(r, c, formato);
    }

    lxw_worksheet *m_folha;
    const Formatos &m_formatos;
};

QString falha(const QString &arquivo, const QString &motivo)
{
    return QStringLiteral("Não foi possível gravar a planilha \"%1\": %2.")
        .arg(QDir::toNativeSeparators(arquivo), motivo);
}

QString falha(const QString &arquivo, lxw_error erro)
{
    return falha(arquivo, QString::fromUtf8(lxw_strerror(erro)));
}

// The sheet: page setup, columns, the company's rows and the headings.
lxw_error prepararFolha(
    lxw_worksheet *folha, const Formatos &f, const CopiaPlanilha &copia, Escritor &escritor)
{
    worksheet_set_landscape(folha);
    worksheet_set_margins(folha, Margem, Margem, Margem, Margem);
    lxw_error e = LXW_NO_ERROR;
    for (lxw_col_t c = 0; c < Colunas && !e; ++c) {
        // For example, with several works column A is 18 wide instead of Layout's 15.
        const double largura = c == 0 && copia.variasObras ? 18 : Layout[c].largura;
        e = worksheet_set_column(folha, c, c, largura, f.coluna[c]);
    }
    // Rows 0 to 2 take the first three header lines, and row 0 is bold. When fewer lines are
    // given, the remaining rows get empty text.
    for (lxw_row_t r = 0; r < 3 && !e; ++r) {
        const QString valor
            = r < lxw_row_t(copia.cabecalho.size()) ? copia.cabecalho.at(int(r)) : QString();
        e = escritor.texto(r, 0, valor, r == 0 ? f.nome : f.cabecalho);
    }
    for (lxw_col_t c = 0; c < Colunas && !e; ++c)
        e = worksheet_write_string(folha, LinhaTitulos, c, Titulos[c], f.titulo);
    return e;
}

// The workbook written into `rascunho`, the writer's temporary files beside it.
lxw_error escreverLivro(const CopiaPlanilha &copia, const QString &rascunho,
    const std::function<void(int)> &aoProgredir)
{
    // Kept as a non-const buffer because the options take a char pointer. Both this buffer and
    // nome stay alive until after workbook_close.
    QByteArray pasta = QFileInfo(rascunho).absolutePath().toUtf8();
    const QByteArray nome = rascunho.toUtf8();
    lxw_workbook_options opcoes {};
    // In constant-memory mode a row is flushed once a later row is started, so everything below is
    // written in ascending row order: company rows, headings, budget rows, then the total.
    opcoes.constant_memory = LXW_TRUE;
    opcoes.tmpdir = pasta.data();
    lxw_workbook *livro = workbook_new_opt(nome.constData(), &opcoes);
    if (!livro)
        return LXW_ERROR_CREATING_XLSX_FILE;
    lxw_worksheet *folha = workbook_add_worksheet(livro, NomeFolha);
    const Formatos formatos(livro);
    Escritor escritor(folha, formatos);
    lxw_error e
        = folha ? prepararFolha(folha, formatos, copia, escritor) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    // For example, three budget rows take indices 4, 5 and 6, and the loop leaves r at 7 for the
    // total row.
    lxw_row_t r = LinhaTitulos + 1;
    for (qsizetype i = 0; i < copia.linhas.size() && !e; ++i, ++r) {
        e = escritor.orcamento(r, copia.linhas.at(i));
        // Called after each row's attempt with the count so far, 1 after the first. After a failed
        // row the loop stops.
        if (aoProgredir)
            aoProgredir(int(i + 1));
    }
    e = e ? e : escritor.total(r, copia.total);
    // The columns past the copy's take the sheet's font once every row is written: set before,
    // they would make each row written walk every column of the sheet.
    e = e
        ? e
        : worksheet_set_column(folha, Colunas, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, formatos.padrao);
    // Once the workbook exists it is closed on every path; an earlier error wins over the close's
    // result.
    const lxw_error fechamento = workbook_close(livro);
    return e ? e : fechamento;
}

} // namespace

QString ArquivoCopiaPlanilha(const QString &pasta, qint64 codigo)
{
    const QDir dir(pasta);
    // The code is padded to six digits: 123 gives "Orcamento 000123.xlsx", then "Orcamento 000123
    // (2).xlsx" if that exists, and so on until a name is free.
    const QString base = QStringLiteral("Orcamento %1").arg(codigo, 6, 10, QLatin1Char('0'));
    QString nome = base + QStringLiteral(".xlsx");
    for (int n = 2; QFileInfo::exists(dir.filePath(nome)); ++n)
        nome = QStringLiteral("%1 (%2).xlsx").arg(base, QString::number(n));
    return dir.filePath(nome);
}

QString GravarPlanilhaExcel(
    const CopiaPlanilha &copia, const QString &arquivo, const std::function<void(int)> &aoProgredir)
{
    // The workbook is made whole in a private folder and only then put in place, so a file the
    // user chose to replace stays as it was when the copy fails. A FIFO or a device is never
    // replaced.
    if (!EhDestinoComum(arquivo))
        return MensagemDestinoEspecial(arquivo);
    // privada removes itself and the draft when it goes out of scope, on failure as on success.
    const QTemporaryDir privada;
    if (!privada.isValid())
        return falha(arquivo, privada.errorString());
    const QString rascunho = privada.filePath(QStringLiteral("copia.xlsx"));
    if (const lxw_error e = escreverLivro(copia, rascunho, aoProgredir))
        return falha(arquivo, e);
    // The whole workbook is read into memory and written in one call; only a successful commit
    // counts as written.
    QFile livro(rascunho);
    GravacaoArquivo destino(arquivo);
    if (!livro.open(QIODevice::ReadOnly))
        return falha(arquivo, livro.errorString());
    if (!destino.open(QIODevice::WriteOnly) || destino.write(livro.readAll()) < 0
        || !destino.commit())
        return falha(arquivo, destino.errorString());
    // An empty text means the copy was written.
    return {};
}

} // namespace vosk::budget
