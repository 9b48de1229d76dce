// The texts of the label screen and its printing, as the system shows them.
#pragma once

namespace reports::labels::texts {

inline constexpr char16_t kTitle[] = u"Impressão de Códigos de Barras";
inline constexpr char16_t kDocumentName[] = u"Impressão de Código de Barras";
inline constexpr char16_t kInformacao[] = u"Informação";
inline constexpr char16_t kInformacaoExcl[] = u"Informação !";

inline constexpr char16_t kMargemEsquerdaPadrao[] =
    u"O valor padrão da margem esquerda para esse modelo de etiqueta é: ";
inline constexpr char16_t kMargemSuperiorPadrao[] =
    u"O valor padrão da margem superior para esse modelo de etiqueta é: ";
inline constexpr char16_t kMargemForaDoCampo[] = u"A margem deve ser um valor de 0 a 99,999 cm.";
inline constexpr char16_t kMargemNaoCabe[] =
    u"Com essa margem nenhuma etiqueta desse modelo cabe na página da impressora. ";
inline constexpr char16_t kMaiorMargemEsquerda[] = u"A maior margem esquerda que cabe é de ";
inline constexpr char16_t kMaiorMargemSuperior[] = u"A maior margem superior que cabe é de ";
inline constexpr char16_t kMargemPicture[] = u"@E 999.999";
inline constexpr char16_t kFolhaNaoCabe[] =
    u"A folha de etiquetas desse modelo não cabe no papel escolhido (%1): as etiquetas sairiam fora do "
    u"lugar. Escolha o papel da folha de etiquetas, na orientação retrato, e tente novamente. Nada foi "
    u"impresso e as etiquetas continuam na listagem.";
inline constexpr char16_t kModeloNaoEncontrado[] =
    u"Não consegui encontrar o modelo da etiqueta no banco de dados, tente novamente, se o problema "
    u"persistir entre em contato com o suporte técnico.";

inline constexpr char16_t kProdutoNaoCadastrado[] = u"Produto não cadastrado, tente outro.";
inline constexpr char16_t kProdutoInativoCodigo[] = u"Produto inativo.";
inline constexpr char16_t kProdutoInativoBarras[] = u"Produto Inativo !";

inline constexpr char16_t kNenhumProduto[] = u"Nenhum produto foi escolhido, escolho o produto e tente novamente.";
inline constexpr char16_t kBarrasSem13[] =
    u"O código de barras desse produto não é um código de barras EAN13 válido. Um código de barras no "
    u"padrão EAN13 deve ter 13 caracteres";
inline constexpr char16_t kBarrasInvalido[] =
    u"O código de barras desse produto não é um código de barras EAN13 válido, a impressão de "
    u"etiquetas de códigos de barras é somente para códigos de barras no padrão EAN13.";
inline constexpr char16_t kQuantidadeZero[] = u"A quantidade de etiquetas deve ser maior que 0.";
inline constexpr char16_t kSelecioneNoGrid[] = u"É necessário selecionar as etiquetas que deseja excluir no grid.";
inline constexpr char16_t kFilaVazia[] =
    u"Nenhuma etiqueta foi incluída na listagem para impressão, inclua as etiquetas que deseja "
    u"imprimir antes de imprimir ou visualizar a impressão.";
inline constexpr char16_t kGerandoPrevisao[] = u"Gerando Previsão...";
inline constexpr char16_t kImprimindo[] = u"Imprimindo...";
inline constexpr char16_t kPaginaN[] = u"Página %1";
inline constexpr char16_t kGravadoNoArquivo[] = u"O relatório foi gravado no arquivo ";
inline constexpr char16_t kImpressaoFalhou[] =
    u"A impressão não pôde ser enviada à impressora. As etiquetas continuam na listagem.";
inline constexpr char16_t kImpressaoIncerta[] =
    u"As etiquetas podem ter sido impressas. Elas continuam na listagem: exclua as que saíram na impressora antes "
    u"de imprimir de novo.";

inline constexpr char16_t kBuscarDica[] = u"Faz a busca do produto.";
inline constexpr char16_t kIncluirDica[] = u"Inclui as etiquetas na listagem de impressão.";
inline constexpr char16_t kExcluirDica[] = u"Exclui as etiquetas selecionadas da listagem de impressão.";

} // namespace reports::labels::texts
