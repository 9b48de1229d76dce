// The printing dialog of the workstation: print mode, text printer port, graphic margins, the
// report logo and the four report header lines.
//   TIPOI        the dialog fConfigIMP. "Gravar" stores the header lines and the [TI] keys of
//                config.ini as one save (GRAVA_CABEC); when their row cannot be locked nothing at
//                all is saved and the dialog stays open.
//   GRAVA_CABEC  sets AMB_CABEC801..804 and stores them into the first row of CAB00 under its row
//                lock (appending the row when the table has none), in one unit of work with the
//                config.ini keys given (ini): the lines and the file both saved, or neither. A lock
//                that cannot be had writes nothing, leaves the settings as they were, says so and
//                gives false. A config.ini that does not take the keys is told (the lines gone
//                back, every setting holding until the program ends) and gives false; a failure of
//                the table leaves the settings as they were and is thrown.
#pragma once

#include <QString>

#include <array>

namespace core {
class IniChange;
}

namespace utilities {

using HeaderLines = std::array<QString, 4>;

HeaderLines loadHeaderLines(); // opens CAB for the purpose unless it is open
bool GRAVA_CABEC(const HeaderLines &lines, core::IniChange *ini = nullptr);
void TIPOI();

inline constexpr char kModeText[] = "Texto(Matriciais)";
inline constexpr char kModeGraphic[] = "Gráfica(Jato de Tinta/Laser)";

namespace printing_ids {
inline constexpr int kTitle = 4442;
inline constexpr int kMode = 4444;
inline constexpr int kPort = 4446;
inline constexpr int kLeftMargin = 4890;
inline constexpr int kTopMargin = 4892;
inline constexpr int kPrintLogo = 4448;
inline constexpr int kLogoFile = 4450;
inline constexpr int kLogoSearch = 4451;
inline constexpr int kLogoWidth = 4453;
inline constexpr int kLogoHeight = 4455;
inline constexpr std::array<int, 4> kHeaderLines{4457, 4458, 4459, 4460};
inline constexpr int kGravar = 4461;
inline constexpr int kFechar = 4462;
} // namespace printing_ids

} // namespace utilities
