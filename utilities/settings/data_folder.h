// The data-folder dialog: where this workstation finds the shared data tables (config.ini
// [DADOS] PATH, AMB_CPATH; empty means the working folder).
//   CAMINHO_DADOS  the dialog fCaminho_Dados; "Gravar" saves only a folder that passes TESTA_PATH.
//   TESTA_PATH     trims the folder in the field and gives a non-empty one its final separator
//                  (written back into the field), then tests it: it holds GRP00.DBF, the user may
//                  create files in it (an empty TESTE.TXT is left there), and a VERSAO.DBF in it
//                  names a version the program's version begins with. Each refusal is told and
//                  gives false. The mode "Grava_Path" does not announce a found folder.
//   withFolderSeparator  the folder as it is tested and saved.
#pragma once

#include <QString>

namespace kit {
class Edit;
}

namespace utilities {

inline constexpr char kGravaPath[] = "Grava_Path";

QString withFolderSeparator(const QString &folder);
bool TESTA_PATH(kit::Edit &folderField, const QString &mode = QString());
void CAMINHO_DADOS();

namespace data_folder_ids {
inline constexpr int kTitle = 4818;
inline constexpr int kFolder = 4834;
inline constexpr int kGravar = 4837;
inline constexpr int kTestar = 4838;
inline constexpr int kFechar = 4839;
} // namespace data_folder_ids

inline constexpr int kDataFolderWidth = 80;

} // namespace utilities
