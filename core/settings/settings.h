// The settings record: the program-wide values every subsystem reads at the moment it needs them.
// One record exists for the whole run (amb()); start-up fills it (config.ini, CONFIG, CAB00, C000,
// EMP00) and the settings dialogs change members in place. Texts are QString; the members read from
// config.ini as numbers are doubles, the decimal places ints.
//
// A freshly constructed record holds the presets: the masks of 3/2/2 decimal places, 4 blanks as the
// user code, every other text empty and every number 0.
#pragma once

#include <QString>

namespace core {

// Program version: the version, a hyphen and the build date as ddmmyyyy.
inline constexpr char kVersao[] = "2.0.0-23052011";

inline constexpr double kRestoreEntryLimitMb = 512;
inline constexpr double kRestoreEntryLimitMaxMb = 1024 * 1024;

struct Settings {
    Settings();

    // config.ini [DADOS]
    QString AMB_CPATH; // data folder, a plain prefix of the data tables' file names

    // config.ini [TI]
    QString AMB_TG;         // print mode "T" text, "G" graphic
    QString AMB_PORTA;      // printer port of text printing
    QString AMB_IMPRIMIRI;  // "S": graphic report headers show the logo
    QString AMB_PATHIMAGEM; // picture file of the report logo
    double AMB_LIMAGEM = 0; // report logo width, cm
    double AMB_AIMAGEM = 0; // report logo height, cm
    double AMB_MARGEME = 0; // left margin of graphic printing, cm
    double AMB_MARGEMS = 0; // top margin of graphic printing, lines

    // config.ini [MMC]
    QString AMB_MMCCODBAR; // "S": entry and exit screens start on the barcode field
    QString AMB_RELMOVQ;   // "S": movement reports print quantity totals
    QString AMB_MMCGPVM;   // "S": entries store the typed sale price into the product

    // config.ini [CONFIGPDC]
    QString AMB_OBSPDC;           // "S": the order voucher prints the order's notes
    QString AMB_FOCOCODBARPDC;    // "S": order item entry starts on the barcode field
    QString AMB_CODBARGDIRETOPDC; // "S": an order item is stored as soon as its barcode is read
    QString AMB_TOTQUANTPDC;      // "S": the order voucher totals the quantities

    // config.ini [PRINCIPAL] (main screen; takes effect at the next start)
    QString AMB_LD;            // "D" the firm's data, "L" a logo, else empty
    QString AMB_PRIPATHIMAGEM; // picture file of the main-screen logo
    double AMB_PRILIMAGEM = 0; // logo width, pixels
    double AMB_PRIAIMAGEM = 0; // logo height, pixels
    double AMB_PRIMS = 0;      // logo distance from the top, pixels
    double AMB_PRIME = 0;      // logo distance from the left, pixels

    // config.ini [CONFIGF12] (product look-up)
    QString AMB_F12PCUSTO;      // "N" hides the cost column
    QString AMB_F12REFER;       // "N" hides the reference column
    QString AMB_F12QUANT;       // "N" hides the quantity column
    QString AMB_F12MARGEM;      // "N" hides the margin column
    QString AMB_F12CAMPOPADRAO; // initial search field

    // config.ini [INICIALIZACAO]
    QString AMB_MOSTRARNVERSAO; // exactly "N": no update check at start-up

    // config.ini [RESTAURACAO] LIMITEMB, a key CRIAINI does not write: how many megabytes one entry
    // of a backup archive may expand to in a restore. Far above any real table set, it stops an
    // archive built to fill the disk; a missing or empty key keeps this default.
    double restoreEntryLimitMb = kRestoreEntryLimitMb;

    // CONFIG.DBF: decimal places
    int AMB_CASASQ = 3;  // quantities, 0 to 3
    int AMB_CASASPV = 2; // sale prices, 2 to 4
    int AMB_CASASPC = 2; // costs, 2 to 4 (also the rounding of the average cost)

    // CAB00.DBF: optional report header lines (80 characters)
    QString AMB_CABEC801;
    QString AMB_CABEC802;
    QString AMB_CABEC803;
    QString AMB_CABEC804;

    // C000.DBF: access switches, "S" on / "N" off
    QString AMB_LOGINSN;
    QString AMB_PERSN;
    QString AMB_LOGSN;

    QString AMB_CODUSU; // code of the logged user, 4 characters

    // EMP00.DBF first row, read once at start-up
    QString AMB_NOMEE;   // firm name (report headers, main screen)
    QString AMB_FONEE;   // telephone
    QString AMB_ENDERE;  // address
    QString AMB_BAIRROE; // district
    QString AMB_EMAILE;  // e-mail
    QString AMB_HOMEPE;  // home page

    // Display masks built by DEFINEPICTURES; the suffix is the output width.
    QString AMB_PICTUREQ11, AMB_PICTUREQ13, AMB_PICTUREQ14, AMB_PICTUREQ15;
    QString AMB_PICTUREPV09, AMB_PICTUREPV10, AMB_PICTUREPV11, AMB_PICTUREPV12, AMB_PICTUREPV13, AMB_PICTUREPV14;
    QString AMB_PICTUREPC09, AMB_PICTUREPC10, AMB_PICTUREPC11, AMB_PICTUREPC12, AMB_PICTUREPC13, AMB_PICTUREPC14;

    bool AMB_L4048 = false; // read by the text preview; always false

    QString CVERSAO = QString::fromLatin1(kVersao);
};

// The record of the running program.
Settings &amb();

// Puts the presets back (start-up, and tests that need a clean record).
void resetSettings();

// Rebuilds the display masks from AMB_CASASQ, AMB_CASASPV and AMB_CASASPC. A decimal count outside
// its range (0-3 for quantities, 2-4 for prices and costs) leaves that family of masks as it was.
void DEFINEPICTURES(Settings &s = amb());

} // namespace core
