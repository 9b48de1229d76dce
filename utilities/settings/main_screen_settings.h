// What the main window shows (config.ini [PRINCIPAL]): the firm's data or a logo with its size and
// place in pixels. Drawn only at start-up, so a change shows at the next start.
//   CONFIG_PRINCIPAL  the dialog fConfig_Principal; the logo numbers and the search button are
//                     enabled only while "Logotipo" is chosen; the logo file is only ever filled
//                     by the search button.
//   GRAVA_CONFPRI     writes LD, PATHIMAGEM, LIMAGEM, AIMAGEM, MSPRI, MEPRI and sets the settings.
#pragma once

#include <QString>

#include <array>

namespace utilities {

inline constexpr char kShowCompanyData[] = "Dados da Empresa";
inline constexpr char kShowLogo[] = "Logotipo";

struct MainScreenSettings {
    bool logo;
    QString logoFile;
    std::array<double, 4> numbers; // width, height, top margin, left margin
};

bool GRAVA_CONFPRI(const MainScreenSettings &values);
void CONFIG_PRINCIPAL();

namespace main_screen_ids {
inline constexpr int kTitle = 4840;
inline constexpr int kShows = 4842;
inline constexpr int kLogoFile = 4844;
inline constexpr int kLogoSearch = 4845;
inline constexpr std::array<int, 4> kNumbers{4847, 4849, 4851, 4853};
inline constexpr int kGravar = 4854;
inline constexpr int kFechar = 4855;
} // namespace main_screen_ids

} // namespace utilities
