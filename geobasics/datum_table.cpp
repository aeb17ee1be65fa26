// The datum table: 271 geodetic datums with the seven parameters that take each to WGS 84.
//
// Names, areas and ellipsoids are kept exactly as stored files and callers know them (their odd
// spellings and trailing blanks included); rows are selected by number. Parameters are in the
// library's convention: translations in metres, scale difference in ppm, rotations in arc
// seconds in the position-vector sense of the formulas in helmert.h.
//
// Sources, named per row in the trailing comment:
//  - "published with the table": the rows 1, 13, 23, 24, 33, 52 and 268..271 whose parameters
//    come with the table itself;
//  - "TR8350.2 <code>": the three-parameter shifts of NIMA TR8350.2, Department of Defense World
//    Geodetic System 1984, 3rd edition with amendments 1 and 2 (2000), Appendix B (local datums
//    related to WGS 84 through satellite ties), as distributed in NGA GEOTRANS 3_param.dat; the
//    code is the datum/area code there;
//  - "EPSG:<code>": a transformation of the EPSG Geodetic Parameter Dataset (as shipped in PROJ's
//    proj.db, EPSG v10.076), with its stated accuracy. Coordinate-frame rotations (method 9607) are
//    negated into the position-vector sense, microradians converted to arc seconds;
//  - rows marked "stands in": no published set exists for that datum and area; the comment names
//    the published set used in its place;
//  - rows marked "moved": the published set belongs to Everest 1830 (1967) while the row's
//    ellipsoid is Bessel 1841; the translations were moved to the row's ellipsoid so that both
//    give the same WGS 84 position at the named point (a few metres apart across the area).
// A few rows of TR8350.2 name an Everest variant that differs from the row's Everest 1830
// (1830 Definition) by 23 m in the semi-major axis (rows 112, 115..118, 123): positions agree
// horizontally to about 0.1 m, ellipsoidal heights come out about 23 m lower.

#include <vek/geobasics/helmert.h>

#include <vek/support/errors.h>
#include <array>
#include <string>

namespace vek {
namespace {

using enum TGeoEllipsoid;

constexpr std::array<TGeoDatum, GeoDatumCount> kDatums = {{
    // clang-format off
    {"ACCRA", "Ghana", gelWarOffice, -199, 32, 322, 0, 0, 0, 0},  // 1: published with the table
    {"ADINDAN", "Burkina Faso", gelClrk80, -118, -14, 218, 0, 0, 0, 0},  // 2: TR8350.2 ADI-E
    {"ADINDAN", "Cameroon", gelClrk80, -134, -2, 210, 0, 0, 0, 0},  // 3: TR8350.2 ADI-F
    {"ADINDAN", "Ethiopa", gelClrk80, -165, -11, 206, 0, 0, 0, 0},  // 4: TR8350.2 ADI-A
    {"ADINDAN", "Mali", gelClrk80, -123, -20, 220, 0, 0, 0, 0},  // 5: TR8350.2 ADI-C
    {"ADINDAN", "Mean", gelClrk80, -166, -15, 204, 0, 0, 0, 0},  // 6: TR8350.2 ADI-M
    {"ADINDAN", "Senegal", gelClrk80, -128, -18, 224, 0, 0, 0, 0},  // 7: TR8350.2 ADI-D
    {"ADINDAN", "Sudan", gelClrk80, -161, -14, 205, 0, 0, 0, 0},  // 8: TR8350.2 ADI-B
    {"ANTIGUA ISLAND ASTRO 1943", "Antigua", gelClrk80, -270, 13, 62, 0, 0, 0, 0},  // 9: TR8350.2 AIA
    {"AIN EL ABD 1970", "Bahrain", gelInt24, -150, -250, -1, 0, 0, 0, 0},  // 10: TR8350.2 AIN-A
    {"AIN EL ABD 1970", "Saudi Arabia", gelInt24, -143, -236, 7, 0, 0, 0, 0},  // 11: TR8350.2 AIN-B
    {"AMERICAN SAMOA 1962", "Samoa Islands", gelClrk66, -115, 118, 426, 0, 0, 0, 0},  // 12: TR8350.2 AMA
    {"RD, AMERSFOORT", "Netherlands", gelBess41, 565, 49.9, 465.8, 4.08, -0.409, 0.36, -1.869},  // 13: published with the table
    {"ANNA 1 ASTRO 1965", "Cocos Islands", gelAuNat65, -491, -22, 435, 0, 0, 0, 0},  // 14: TR8350.2 ANO
    {"ARC 1950", "Southern Africa", gelClrk80, -143, -90, -294, 0, 0, 0, 0},  // 15: TR8350.2 ARF-M
    {"ARC 1950", "Botswana", gelClrk80, -138, -105, -289, 0, 0, 0, 0},  // 16: TR8350.2 ARF-A
    {"ARC 1950", "Burundi", gelClrk80, -153, -5, -292, 0, 0, 0, 0},  // 17: TR8350.2 ARF-H
    {"ARC 1950", "Lesotho", gelClrk80, -125, -108, -295, 0, 0, 0, 0},  // 18: TR8350.2 ARF-B
    {"ARC 1950", "Malawi", gelClrk80, -161, -73, -317, 0, 0, 0, 0},  // 19: TR8350.2 ARF-C
    {"ARC 1950", "Swaziland", gelClrk80, -134, -105, -295, 0, 0, 0, 0},  // 20: TR8350.2 ARF-D
    {"ARC 1950", "Zaire", gelClrk80, -169, -19, -278, 0, 0, 0, 0},  // 21: TR8350.2 ARF-E
    {"ARC 1950", "Zambia", gelClrk80, -147, -74, -283, 0, 0, 0, 0},  // 22: TR8350.2 ARF-F
    {"ARC 1950", "Zimbabwe", gelClrk80, -111.16, -186.64, -301.34, 1.776, -4.023, -2.838, 4.899},  // 23: published with the table
    {"ARC 1960", "Kenya", gelClrk80, -62.44, -209.95, 17.83, 7.382, -6.7857, 7.66, 7.2059},  // 24: published with the table
    {"ARC 1960", "Tanzania", gelClrk80, -175, -23, -303, 0, 0, 0, 0},  // 25: TR8350.2 ARS-B
    {"ASCENSION ISLAND 1958", "Ascension", gelInt24, -205, 107, 53, 0, 0, 0, 0},  // 26: TR8350.2 ASC
    {"MONTSERRAT IS. ASTRO 1958", "Montserrat", gelClrk80, 174, 359, 365, 0, 0, 0, 0},  // 27: TR8350.2 ASM
    {"ASTRO STATION 1952", "Marcus Islands", gelInt24, 124, -234, -25, 0, 0, 0, 0},  // 28: TR8350.2 ASQ
    {"ASTRO BACON E 1845", "Iwo Jima", gelInt24, 145, 75, -272, 0, 0, 0, 0},  // 29: TR8350.2 ATF
    {"AUSTRALIAN GEODETIC 1966", "Australia", gelAuNat65, -133, -48, 148, 0, 0, 0, 0},  // 30: TR8350.2 AUA
    {"AUSTRALIAN GEODETIC 1984", "Australia", gelAuNat65, -134, -48, 149, 0, 0, 0, 0},  // 31: TR8350.2 AUG
    {"DJAKARTA", "Indonesia", gelBess41, -377, 681, -50, 0, 0, 0, 0},  // 32: TR8350.2 BAT
    {"BEKAA BASE SOUTH END", "Lebanon", gelClrk80IGN, -465.05, 440.83, 41.4, 15.289, -3.88771, -11.3482, -27.4139},  // 33: published with the table
    {"BERMUDA 1957", "Bermuda", gelClrk66, -73, 213, 296, 0, 0, 0, 0},  // 34: TR8350.2 BER
    {"BISSAU", "Guinea Bissau", gelInt24, -173, 253, 27, 0, 0, 0, 0},  // 35: TR8350.2 BID
    {"BOGOTA OBSERVATORY", "Colombia", gelInt24, 307, 304, -318, 0, 0, 0, 0},  // 36: TR8350.2 BOO
    {"BERNE (1898),", "Switzerland", gelBess41, 674.374, 15.056, 405.346, 0, 0, 0, 0},  // 37: EPSG:1766 CH1903 to WGS 84 (2), geocentric translations, 1.5 m
    {"BUKIT RIMPAH", "Indonesia", gelBess41, -384, 664, -48, 0, 0, 0, 0},  // 38: TR8350.2 BUR
    {"CAPE CANAVERAL", "Florida & Bahamas", gelClrk66, -2, 151, 181, 0, 0, 0, 0},  // 39: TR8350.2 CAC
    {"CAMPO INCHAUSPE 1969", "Argentina", gelInt24, -148, 136, 90, 0, 0, 0, 0},  // 40: TR8350.2 CAI
    {"CANTON ASTRO 1966", "Phoenix Islands", gelInt24, 298, -304, -375, 0, 0, 0, 0},  // 41: TR8350.2 CAO
    {"CAPE", "South Africa", gelClrk80, -136, -108, -292, 0, 0, 0, 0},  // 42: TR8350.2 CAP
    {"CAMP AREA ASTRO", "Antarctica", gelInt24, -104, -129, 239, 0, 0, 0, 0},  // 43: TR8350.2 CAZ
    {"S-JTSK", "Czech Republic", gelBess41, 570.8, 85.7, 462.8, 3.56, 4.998, 1.587, 5.261},  // 44: EPSG:1623 S-JTSK to WGS 84 (1), position vector, 1 m
    {"S-JTSK", "Slovakia", gelBess41, 485, 169.5, 483.8, 0, 7.786, 4.398, 4.103},  // 45: EPSG:4836 S-JTSK to WGS 84 (4), position vector, 1 m
    {"CARTHAGE", "Tunisia", gelClrk80IGN, -263, 6, 431, 0, 0, 0, 0},  // 46: TR8350.2 CGE
    {"CHATHAM ISLAND ASTRO 1971", "New Zealand", gelInt24, 175, -38, 113, 0, 0, 0, 0},  // 47: TR8350.2 CHI
    {"CHUA ASTRO", "Paraguay", gelInt24, -134, 229, -29, 0, 0, 0, 0},  // 48: TR8350.2 CHU
    {"CH1903+", "Switzerland", gelBess41, 674.374, 15.056, 405.346, 0, 0, 0, 0},  // 49: EPSG:1676 CH1903+ to WGS 84 (1), geocentric translations, 1 m
    {"CORREGO ALEGRE", "Brazil", gelInt24, -206, 172, -6, 0, 0, 0, 0},  // 50: TR8350.2 COA
    {"OBSERVATOROI", "Mozambique South", gelClrk66, -132, -110, -335, 0, 0, 0, 0},  // 51: EPSG:6900 Observatario to WGS 84 (1), geocentric translations, 17 m
    {"CYPRUS 1935", "Cyprus", gelHongKong63, -104.24, -16.713, 843.593, -60.095, 0.90497, 0.64131, 3.01174},  // 52: published with the table
    {"ESTONIA 1937", "Estonia", gelBess41, 374, 150, 588, 0, 0, 0, 0},  // 53: TR8350.2 EST
    {"DABOLA", "Guinea", gelClrk80, -83, 37, 124, 0, 0, 0, 0},  // 54: TR8350.2 DAL
    {"DECEPTION ISLAND", "Antarctica", gelClrk80, 260, 12, -147, 0, 0, 0, 0},  // 55: TR8350.2 DID
    {"GUX 1 ASTRO", "Guadalcanal Island", gelInt24, 252, -209, -751, 0, 0, 0, 0},  // 56: TR8350.2 DOB
    {"EASTER ISLAND 1967", "Easter Island", gelInt24, 211, 147, 111, 0, 0, 0, 0},  // 57: TR8350.2 EAS
    {"WAKE-ENIWETOK 1960", "Marshall Islands", gelHough60, 102, 52, -38, 0, 0, 0, 0},  // 58: TR8350.2 ENW
    {"EUROPEAN DATUM 1950", "Europe", gelInt24, -87, -98, -121, 0, 0, 0, 0},  // 59: TR8350.2 EUR-M
    {"EUROPEAN DATUM 1950", "Western Europe", gelInt24, -87, -96, -120, 0, 0, 0, 0},  // 60: TR8350.2 EUR-A
    {"EUROPEAN DATUM 1950", "Norway & Finland", gelInt24, -87, -95, -120, 0, 0, 0, 0},  // 61: TR8350.2 EUR-C
    {"EUROPEAN DATUM 1950", "Denmark", gelInt24, -81.1, -89.4, -115.8, -0.54, 0.485, 0.024, 0.413},  // 62: EPSG:1627 ED50 to WGS 84 (25), position vector, 1 m
    {"EUROPEAN DATUM 1950", "Channel Islands", gelInt24, -86, -96, -120, 0, 0, 0, 0},  // 63: TR8350.2 EUR-G
    {"EUROPEAN DATUM 1950", "Portugal and Spain", gelInt24, -84, -107, -120, 0, 0, 0, 0},  // 64: TR8350.2 EUR-D
    {"EUROPEAN DATUM 1950", "Portugal", gelInt24, -74.292, -135.889, -104.967, -3.761, -0.524, -0.136, 0.61},  // 65: EPSG:1989 ED50 to WGS 84 (34), coordinate frame, rotations negated, 1 m
    {"EUROPEAN DATUM 1950", "Balearic Islands", gelInt24, -181.5, -90.3, -187.2, 17.57, 0.144, 0.492, -0.394},  // 66: EPSG:1631 ED50 to WGS 84 (27), position vector, 1.5 m
    {"EUROPEAN DATUM 1950", "Spain (except NW),", gelInt24, -131, -100.3, -163.4, 9.39, -1.244, -0.02, -1.144},  // 67: EPSG:1633 ED50 to WGS 84 (28), position vector, 1.5 m
    {"EUROPEAN DATUM 1950", "Spain NW", gelInt24, -178.4, -83.2, -221.3, 21.2, 0.54, -0.532, -0.126},  // 68: EPSG:1635 ED50 to WGS 84 (29), position vector, 1.5 m
    {"EUROPEAN DATUM 1950", "Gibraltar", gelInt24, -116.8, -106.4, -154.4, 0, 0, 0, 0},  // 69: EPSG:1629 ED50 to WGS 84 (26), geocentric translations, 1 m
    {"EUROPEAN DATUM 1950", "Italy - Sardinia", gelInt24, -97, -103, -120, 0, 0, 0, 0},  // 70: TR8350.2 EUR-I
    {"EUROPEAN DATUM 1950", "Italy - Sicily", gelInt24, -97, -88, -135, 0, 0, 0, 0},  // 71: TR8350.2 EUR-J
    {"EUROPEAN DATUM 1950", "Malta", gelInt24, -107, -88, -149, 0, 0, 0, 0},  // 72: TR8350.2 EUR-L
    {"EUROPEAN DATUM 1950", "Former Yugoslavia N", gelInt24, -87, -98, -121, 0, 0, 0, 0},  // 73: EPSG:1133 ED50 to WGS 84 (1) (geocentric translations): no published ED50 set for former Yugoslavia; the DMA European mean stands in
    {"EUROPEAN DATUM 1950", "Greece", gelInt24, -84, -95, -130, 0, 0, 0, 0},  // 74: TR8350.2 EUR-B
    {"EUROPEAN DATUM 1950", "Cyprus", gelInt24, -104, -101, -140, 0, 0, 0, 0},  // 75: TR8350.2 EUR-E
    {"EUROPEAN DATUM 1950", "Turkey", gelInt24, -84.1, -101.8, -129.7, 1.05, 0, 0, 0.468},  // 76: EPSG:1784 ED50 to WGS 84 (30), position vector, 2 m
    {"EUROPEAN DATUM 1950", "Algeria", gelInt24, -112, -77, -145, 0, 0, 0, 0},  // 77: EPSG:1245 ED50 to WGS 84 (16) (geocentric translations): no published ED50 set for Algeria; the set of adjacent Tunisia stands in
    {"EUROPEAN DATUM 1950", "Tunisia", gelInt24, -112, -77, -145, 0, 0, 0, 0},  // 78: TR8350.2 EUR-T
    {"EUROPEAN DATUM 1950", "Egypt", gelInt24, -130, -117, -151, 0, 0, 0, 0},  // 79: TR8350.2 EUR-F
    {"EUROPEAN DATUM 1950", "Lebanon", gelInt24, -103, -106, -141, 0, 0, 0, 0},  // 80: TR8350.2 EUR-S
    {"EUROPEAN DATUM 1950", "Iran", gelInt24, -117, -132, -164, 0, 0, 0, 0},  // 81: TR8350.2 EUR-H
    {"EUROPEAN DATUM 1950", "Middle East", gelInt24, -103, -106, -141, 0, 0, 0, 0},  // 82: TR8350.2 EUR-S
    {"EUROPEAN DATUM 1950", "Oman", gelInt24, -103, -106, -141, 0, 0, 0, 0},  // 83: EPSG:1135 ED50 to WGS 84 (3) (geocentric translations): no published ED50 set for Oman; the Middle East set (Saudi Arabia ...) stands in
    {"EUROPEAN 1979", "Europe", gelInt24, -86, -98, -119, 0, 0, 0, 0},  // 84: TR8350.2 EUS
    {"EUROPEAN 1979", "Portugal", gelInt24, -86, -98, -119, 0, 0, 0, 0},  // 85: EPSG:15752 ED79 to WGS 84 (1), geocentric translations, 6 m
    {"ETRF89", "Europe", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // 86: EPSG:1149 ETRS89 to WGS 84 (1), geocentric translations, 1 m
    {"FAHUD", "Oman", gelClrk80, -346, -1, 224, 0, 0, 0, 0},  // 87: TR8350.2 FAH
    {"OBSERVATORIO MET. 1939", "Flores", gelInt24, -425, -169, 81, 0, 0, 0, 0},  // 88: TR8350.2 FLO
    {"FORT THOMAS 1955", "St Kitts-Nevis", gelClrk80, -7, 215, 225, 0, 0, 0, 0},  // 89: TR8350.2 FOT
    {"GAN 1970", "Rep. of Maldives", gelInt24, -133, -321, 50, 0, 0, 0, 0},  // 90: TR8350.2 GAA
    {"GEOCENTRIC DATUM AUSTRALIA", "Australia", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // 91: EPSG:1150 GDA94 to WGS 84 (1), geocentric translations, 3 m
    {"GEODETIC DATUM 1949", "New Zealand", gelInt24, 84, -22, 209, 0, 0, 0, 0},  // 92: TR8350.2 GEO
    {"DOS 1968", "Gizo Islands", gelInt24, 230, -199, -752, 0, 0, 0, 0},  // 93: TR8350.2 GIZ
    {"GRACIOSA BASE SW 1948", "Azores", gelInt24, -104, 167, -38, 0, 0, 0, 0},  // 94: TR8350.2 GRA
    {"GGRS87", "Greece", gelWGS84, -199.87, 74.79, 246.62, 0, 0, 0, 0},  // 95: EPSG:1272 GGRS87 to WGS 84 (1), geocentric translations, 1 m
    {"GUNUNG SEGARA", "Indonesia", gelBess41, -403, 684, 41, 0, 0, 0, 0},  // 96: TR8350.2 GSE
    {"GUAM 1963", "Guam", gelClrk66, -100, -248, 259, 0, 0, 0, 0},  // 97: TR8350.2 GUA
    {"HARTEBEESTHOCK 1994", "South Africa", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // 98: EPSG:1505 Hartebeesthoek94 to WGS 84 (1), geocentric translations, 1 m
    {"HELSINKI, KALLIO CHURCH", "Finland", gelInt24, -90.7, -106.1, -119.2, 1.37, 4.09, 0.218, -1.05},  // 99: EPSG:1639 KKJ to WGS 84 (1) (position vector): Helsinki system (VVJ): KKJ was fitted to it (differences of 2 m on average, per NLS Finland); KKJ to WGS 84 (1) stands in
    {"HERAT NORTH", "Afghanistan", gelInt24, -333, -222, 114, 0, 0, 0, 0},  // 100: TR8350.2 HEN
    {"MGI DATUM/HERMANNSKOGEL", "Austria", gelBess41, 577.326, 90.129, 463.919, 2.4232, 5.137, 1.474, 5.297},  // 101: EPSG:1618 MGI to WGS 84 (3), position vector, 1.5 m
    {"HERMANNSKOGEL", "Former Yugoslavia", gelBess41, 682, -203, 480, 0, 0, 0, 0},  // 102: TR8350.2 HER
    {"HITO XVIII 1963", "Chile", gelInt24, 16, 196, 93, 0, 0, 0, 0},  // 103: TR8350.2 HIT
    {"HJORSEY 1955", "Iceland", gelInt24, -73, 46, -86, 0, 0, 0, 0},  // 104: TR8350.2 HJO
    {"HONG KONG 1963", "Hong Kong", gelInt24, -156, -271, -189, 0, 0, 0, 0},  // 105: TR8350.2 HKD
    {"HONG KONG 1980", "Hong Kong", gelInt24, -162.619, -276.959, -161.764, -1.094246, 0.067753, -2.243648, -1.158828},  // 106: EPSG:1825 Hong Kong 1980 to WGS 84 (1), coordinate frame, rotations negated, 1 m
    {"HU-TZU-SHAN", "Taiwan", gelInt24, -637, -549, -203, 0, 0, 0, 0},  // 107: TR8350.2 HTN
    {"HUNGARIAN DATUM 1972", "Hungary", gelGRS67, 52.684, -71.194, -13.975, 1.0191, -0.312, -0.1063, -0.3729},  // 108: EPSG:1448 HD72 to WGS 84 (3), coordinate frame, rotations negated, 1 m
    {"BELLEVUE (IGN),", "Efate Island", gelInt24, -127, -769, 472, 0, 0, 0, 0},  // 109: TR8350.2 IBE
    {"INDONESIAN 1974", "Indonesia", gelIndo74, -24, -15, 5, 0, 0, 0, 0},  // 110: TR8350.2 IDN
    {"IRAQ-KUWAIT BOUNDARY 1992", "Iraq/ Kuwait", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // 111: EPSG:1993 IKBD-92 to WGS 84 (4), geocentric translations, 1 m
    {"INDIAN", "Bangladesh", gelEver30, 282, 726, 254, 0, 0, 0, 0},  // 112: TR8350.2 IND-B
    {"INDIAN", "India & Nepal", gelEver56, 295, 736, 257, 0, 0, 0, 0},  // 113: TR8350.2 IND-I
    {"INDIAN", "Pakistan", gelEverPak, 283, 682, 231, 0, 0, 0, 0},  // 114: TR8350.2 IND-P
    {"INDIAN 1954", "Thailand", gelEver30, 217, 823, 299, 0, 0, 0, 0},  // 115: TR8350.2 INF-A
    {"INDIAN 1960", "Con Son Island", gelEver30, 182, 915, 344, 0, 0, 0, 0},  // 116: TR8350.2 ING-B
    {"INDIAN 1960", "Vietnam", gelEver30, 198, 881, 317, 0, 0, 0, 0},  // 117: TR8350.2 ING-A
    {"1 INDIAN 1975", "Thailand", gelEver30, 210, 814, 289, 0, 0, 0, 0},  // 118: TR8350.2 INH-A1
    {"IRELAND 1965", "Ireland", gelModifAiry, 506, -122, 611, 0, 0, 0, 0},  // 119: TR8350.2 IRL
    {"ISTS 061 ASTRO 1968", "South Georgia", gelInt24, -794, 119, -298, 0, 0, 0, 0},  // 120: TR8350.2 ISG
    {"ISTS 073 ASTRO 1969", "Diego Garcia", gelInt24, 208, -435, -229, 0, 0, 0, 0},  // 121: TR8350.2 IST
    {"JOHNSTON ISLAND 1961", "Johnston Island", gelInt24, 189, -79, -202, 0, 0, 0, 0},  // 122: TR8350.2 JOH
    {"KANDAWALA JACKSON?", "Sri Lanka", gelEver30, -97, 787, 86, 0, 0, 0, 0},  // 123: TR8350.2 KAN
    {"KERTAU 1948", "Malaysia W & Sing.", gelEver48, -11, 851, 5, 0, 0, 0, 0},  // 124: TR8350.2 KEA
    {"KERGUELEN ISLAND 1949", "Kerguelen Island", gelInt24, 145, -187, 103, 0, 0, 0, 0},  // 125: TR8350.2 KEG
    {"KOREAN GEODETIC SYSTEM 1995", "South Korea", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // 126: EPSG:1558 Korean 1995 to WGS 84 (1), geocentric translations, 2 m
    {"KKJ", "Finland", gelInt24, -96.062, -82.428, -121.753, 1.496, 4.801, 0.345, -1.376},  // 127: EPSG:10099 KKJ to WGS 84 (2), coordinate frame, rotations negated, 1 m
    {"KUSAIE ASTRO 1951", "Caroline Island", gelInt24, 647, 1777, -1124, 0, 0, 0, 0},  // 128: TR8350.2 KUS
    {"LC5 ASTRO 1961", "Cayman Brac", gelClrk66, 42, 124, 147, 0, 0, 0, 0},  // 129: TR8350.2 LCF
    {"LEIGON", "Ghana", gelClrk80, -130, 29, 364, 0, 0, 0, 0},  // 130: TR8350.2 LEH
    {"LIBERIA 1964", "Liberia", gelClrk80, -90, 40, 88, 0, 0, 0, 0},  // 131: TR8350.2 LIB
    {"LISBON (Castelo di Sao Jorge), D7", "Portugal", gelInt24, -288.885, -91.744, 126.244, -4.598, -1.691, 0.41, -0.211},  // 132: EPSG:1988 Lisbon to WGS 84 (4), coordinate frame, rotations negated, 2 m
    {"LKS94", "Lithuania", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // 133: EPSG:1283 LKS94 to WGS 84 (1), geocentric translations, 1 m
    {"LUXEMBOURG NT", "Luxembourg", gelInt24, -193, 13.7, -39.3, 0.43, -0.41, -2.933, 2.688},  // 134: EPSG:1643 LUREF to WGS 84 (1), position vector, 1 m
    {"LUZON", "Philipines - Mindanao", gelClrk66, -133, -79, -72, 0, 0, 0, 0},  // 135: TR8350.2 LUZ-B
    {"LUZON", "Philipines", gelClrk66, -133, -77, -51, 0, 0, 0, 0},  // 136: TR8350.2 LUZ-A
    {"MASSAWA", "Eritrea", gelBess41, 639, 405, 60, 0, 0, 0, 0},  // 137: TR8350.2 MAS
    {"MERCHICH", "Morroco", gelClrk80, 31, 146, 47, 0, 0, 0, 0},  // 138: TR8350.2 MER
    {"MIDWAY ASTRO 1961", "Midway Islands", gelInt24, 912, -58, 1227, 0, 0, 0, 0},  // 139: TR8350.2 MID
    {"MAHE 1971", "Seychelles - Mahe Is.", gelClrk80, 41, -220, -134, 0, 0, 0, 0},  // 140: TR8350.2 MIK
    {"MINNA", "Cameroon", gelClrk80, -81, -84, 115, 0, 0, 0, 0},  // 141: TR8350.2 MIN-A
    {"MINNA", "Nigeria", gelClrk80, -92, -93, 122, 0, 0, 0, 0},  // 142: TR8350.2 MIN-B
    {"ROME 1940", "Italy mainland", gelInt24, -104.1, -49.1, -9.9, -11.68, 0.971, -2.917, 0.714},  // 143: EPSG:1660 Monte Mario to WGS 84 (4), position vector, 4 m
    {"ROME 1940", "Italy - Sardinia", gelInt24, -225, -65, 9, 0, 0, 0, 0},  // 144: TR8350.2 MOD
    {"ROME 1940", "Italy - Sicily", gelInt24, -50.2, -50.4, 84.8, -28.08, -0.69, -2.012, 0.459},  // 145: EPSG:1664 Monte Mario to WGS 84 (3), position vector, 4 m
    {"M'PORALOKO", "Gabon", gelClrk80, -74, -130, 42, 0, 0, 0, 0},  // 146: TR8350.2 MPO
    {"VITI LEVU 1916", "Fiji - Viti Levu", gelClrk80, 51, 391, -36, 0, 0, 0, 0},  // 147: TR8350.2 MVS
    {"NAHRWAN", "Oman - Masirah Island", gelClrk80, -247, -148, 369, 0, 0, 0, 0},  // 148: TR8350.2 NAH-A
    {"NAHRWAN", "Saudi Arabia", gelClrk80, -243, -192, 477, 0, 0, 0, 0},  // 149: TR8350.2 NAH-C
    {"NAHRWAN", "United Arab Emirates", gelClrk80, -249, -156, 381, 0, 0, 0, 0},  // 150: TR8350.2 NAH-B
    {"NAPARIMA", "Trinidad & Tobago", gelInt24, -10, 375, 165, 0, 0, 0, 0},  // 151: TR8350.2 NAP
    {"NORTH AMERICAN 1983", "US - Alaska", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // 152: TR8350.2 NAR-A
    {"NORTH AMERICAN 1983", "US - Aleutian", gelWGS84, -2, 0, 4, 0, 0, 0, 0},  // 153: TR8350.2 NAR-E
    {"NORTH AMERICAN 1983", "Canada", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // 154: TR8350.2 NAR-B
    {"NORTH AMERICAN 1983", "US - CONUS", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // 155: TR8350.2 NAR-C
    {"NORTH AMERICAN 1983", "US - Hawaii", gelWGS84, 1, 1, -1, 0, 0, 0, 0},  // 156: TR8350.2 NAR-H
    {"NORTH AMERICAN 1983", "Mexico", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // 157: TR8350.2 NAR-D
    {"NORTH AMERICAN 1927", "US - Alaska", gelClrk66, -5, 135, 172, 0, 0, 0, 0},  // 158: TR8350.2 NAS-D
    {"NORTH AMERICAN 1927", "Canada", gelClrk66, -10, 158, 187, 0, 0, 0, 0},  // 159: TR8350.2 NAS-E
    {"NORTH AMERICAN 1927", "Canada-Alberta/British Columbia", gelClrk66, -7, 162, 188, 0, 0, 0, 0},  // 160: TR8350.2 NAS-F
    {"NORTH AMERICAN 1927", "US - Aleutian East", gelClrk66, -2, 152, 149, 0, 0, 0, 0},  // 161: TR8350.2 NAS-V
    {"NORTH AMERICAN 1927", "US - Aleutian West", gelClrk66, 2, 204, 105, 0, 0, 0, 0},  // 162: TR8350.2 NAS-W
    {"NORTH AMERICAN 1927", "Bahamas", gelClrk66, -4, 154, 178, 0, 0, 0, 0},  // 163: TR8350.2 NAS-Q
    {"NORTH AMERICAN 1927", "Canal Zone", gelClrk66, 0, 125, 201, 0, 0, 0, 0},  // 164: TR8350.2 NAS-O
    {"NORTH AMERICAN 1927", "Caribbean", gelClrk66, -3, 142, 183, 0, 0, 0, 0},  // 165: TR8350.2 NAS-P
    {"NORTH AMERICAN 1927", "Central America", gelClrk66, 0, 125, 194, 0, 0, 0, 0},  // 166: TR8350.2 NAS-N
    {"NORTH AMERICAN 1927", "US - CONUS", gelClrk66, -8, 160, 176, 0, 0, 0, 0},  // 167: TR8350.2 NAS-C
    {"NORTH AMERICAN 1927", "Cuba", gelClrk66, -9, 152, 178, 0, 0, 0, 0},  // 168: TR8350.2 NAS-T
    {"NORTH AMERICAN 1927", "CanadaEast", gelClrk66, -22, 160, 190, 0, 0, 0, 0},  // 169: TR8350.2 NAS-G
    {"NORTH AMERICAN 1927", "US - Eastern", gelClrk66, -9, 161, 179, 0, 0, 0, 0},  // 170: TR8350.2 NAS-A
    {"NORTH AMERICAN 1927", "Greenland", gelClrk66, 11, 114, 195, 0, 0, 0, 0},  // 171: TR8350.2 NAS-U
    {"NORTH AMERICAN 1927", "Canada - Manitoba/Ontario", gelClrk66, -9, 157, 184, 0, 0, 0, 0},  // 172: TR8350.2 NAS-H
    {"NORTH AMERICAN 1927", "Mexico", gelClrk66, -12, 130, 190, 0, 0, 0, 0},  // 173: TR8350.2 NAS-L
    {"NORTH AMERICAN 1927", "Canada - NW Territory", gelClrk66, 4, 159, 188, 0, 0, 0, 0},  // 174: TR8350.2 NAS-I
    {"NORTH AMERICAN 1927", "San Salvador", gelClrk66, 1, 140, 165, 0, 0, 0, 0},  // 175: TR8350.2 NAS-R
    {"NORTH AMERICAN 1927", "US - Western", gelClrk66, -8, 159, 175, 0, 0, 0, 0},  // 176: TR8350.2 NAS-B
    {"NORTH AMERICAN 1927", "Canada - Yukon", gelClrk66, -7, 139, 181, 0, 0, 0, 0},  // 177: TR8350.2 NAS-J
    {"NTF", "France", gelClrk80IGN, -168, -60, 320, 0, 0, 0, 0},  // 178: EPSG:1193 NTF to WGS 84 (1), geocentric translations, 2 m
    {"NGO 1948", "Norway", gelBesselMod, 278.3, 93, 474.5, 6.21, 7.889, 0.05, -6.61},  // 179: EPSG:1654 NGO 1948 to WGS 84 (1), position vector, 3 m
    {"NORTH SAHARA 1959", "Algeria", gelClrk80, -186, -93, 310, 0, 0, 0, 0},  // 180: TR8350.2 NSD
    {"BELGIUM DATUM 1972", "Belgium", gelInt24, -99.059, 53.322, -112.486, -1, 0.419, -0.83, 1.885},  // 181: EPSG:1609 BD72 to WGS 84 (1), coordinate frame, rotations negated, 1 m
    {"OLD EGYPTIAN 1907", "Egypt", gelHelm06, -130, 110, -13, 0, 0, 0, 0},  // 182: TR8350.2 OEG
    {"ORDNANCE GB 1936", "GB - Great Britain", gelAiry30, 446.448, -125.157, 542.06, -20.489, 0.15, 0.247, 0.842},  // 183: EPSG:1314 OSGB36 to WGS 84 (6), position vector, 2 m
    {"OLD HAWAI'IAN", "US - Hawaii Mean", gelClrk66, 61, -285, -181, 0, 0, 0, 0},  // 184: TR8350.2 OHA-M
    {"OLD HAWAI'IAN", "US - Hawaii", gelClrk66, 89, -279, -183, 0, 0, 0, 0},  // 185: TR8350.2 OHA-A
    {"OLD HAWAI'IAN", "US - Kauai", gelClrk66, 45, -290, -172, 0, 0, 0, 0},  // 186: TR8350.2 OHA-B
    {"OLD HAWAI'IAN", "US - Maui", gelClrk66, 65, -290, -190, 0, 0, 0, 0},  // 187: TR8350.2 OHA-C
    {"OLD HAWAI'IAN", "US - Oahu", gelClrk66, 58, -283, -182, 0, 0, 0, 0},  // 188: TR8350.2 OHA-D
    {"OLD HAWAI'IAN", "US - Hawaii", gelInt24, 201, -228, -346, 0, 0, 0, 0},  // 189: TR8350.2 OHI-M (the mean of the islands; 190 is Hawaii island)
    {"OLD HAWAI'IAN", "US - Hawaii", gelInt24, 229, -222, -348, 0, 0, 0, 0},  // 190: TR8350.2 OHI-A
    {"OLD HAWAI'IAN", "US - Kauai", gelInt24, 185, -233, -337, 0, 0, 0, 0},  // 191: TR8350.2 OHI-B
    {"OLD HAWAI'IAN", "US - Maui", gelInt24, 205, -233, -355, 0, 0, 0, 0},  // 192: TR8350.2 OHI-C
    {"OLD HAWAI'IAN", "US - Oahu", gelInt24, 198, -226, -347, 0, 0, 0, 0},  // 193: TR8350.2 OHI-D
    {"PALESTINE 1928", "Israel", gelNahrwan29, -275.7224, 94.7824, 340.8944, 1, -8.001, -4.42, -11.821},  // 194: EPSG:1074 Palestine 1923 to WGS 84 (1), position vector, 2 m
    {"AYABELLA LIGHTHOUSE", "Djibouti", gelClrk80, -79, -129, 145, 0, 0, 0, 0},  // 195: TR8350.2 PHA
    {"PITCAIRN ASTRO 1967", "Pitcairn Island", gelInt24, 185, 165, 42, 0, 0, 0, 0},  // 196: TR8350.2 PIT
    {"PICO DE LAS NIEVES.", "Spain - Canary Islands", gelInt24, -307, -92, 127, 0, 0, 0, 0},  // 197: TR8350.2 PLN
    {"PORTO SANTO 1936.", "Portugal - Maderia", gelInt24, -499, -249, 314, 0, 0, 0, 0},  // 198: TR8350.2 POS
    {"PROV. S AMERICAN 1956", "Bolivia", gelInt24, -270, 188, -388, 0, 0, 0, 0},  // 199: TR8350.2 PRP-A
    {"PROV. S AMERICAN 1956", "Colombia", gelInt24, -282, 169, -371, 0, 0, 0, 0},  // 200: TR8350.2 PRP-D
    {"PROV. S AMERICAN 1956", "Ecuador", gelInt24, -278, 171, -367, 0, 0, 0, 0},  // 201: TR8350.2 PRP-E
    {"PROV. S AMERICAN 1956", "Guyana", gelInt24, -298, 159, -369, 0, 0, 0, 0},  // 202: TR8350.2 PRP-F
    {"PROV. S AMERICAN 1956", "Chile North", gelInt24, -270, 183, -390, 0, 0, 0, 0},  // 203: TR8350.2 PRP-B
    {"PROV. S AMERICAN 1956", "Peru", gelInt24, -279, 175, -379, 0, 0, 0, 0},  // 204: TR8350.2 PRP-G
    {"PROV. S AMERICAN 1956", "South America", gelInt24, -288, 175, -376, 0, 0, 0, 0},  // 205: TR8350.2 PRP-M
    {"PROV. S AMERICAN 1956", "Chile South", gelInt24, -305, 243, -442, 0, 0, 0, 0},  // 206: TR8350.2 PRP-C
    {"PROV. S AMERICAN 1956", "Venezuela", gelInt24, -295, 173, -371, 0, 0, 0, 0},  // 207: TR8350.2 PRP-H
    {"POINT 58", "Burkina Faso & Niger", gelClrk80, -106, -129, 165, 0, 0, 0, 0},  // 208: TR8350.2 PTB
    {"POINT NOIRE 1948", "Congo", gelClrk80, -148, 51, -291, 0, 0, 0, 0},  // 209: TR8350.2 PTN
    {"PULKOVO 1942", "Russia", gelKrass40, 28, -130, -95, 0, 0, 0, 0},  // 210: TR8350.2 PUK
    {"PULKOVO 1942", "Germany", gelKrass40, 24, -123, -94, 1.1, 0.02, -0.25, -0.13},  // 211: EPSG:1675 Pulkovo 1942(83) to WGS 84 (1), coordinate frame, rotations negated, 2 m
    {"PULKOVO 1942", "Estonia", gelKrass40, 22, -126, -85, 0, 0, 0, 0},  // 212: EPSG:6899 Pulkovo 1942 to WGS 84 (21), geocentric translations, 5 m
    {"PUERTO RICO & Virgin Is.", "Puerto Rico & Virgin Islands", gelClrk66, 11, 72, -101, 0, 0, 0, 0},  // 213: TR8350.2 PUR
    {"QATAR NATIONAL 1974", "Qatar", gelInt24, -128, -283, 22, 0, 0, 0, 0},  // 214: TR8350.2 QAT
    {"QATAR NATIONAL 1995", "Qatar", gelInt24, -119.4248, -303.65872, -11.00061, 3.657065, 1.164298, 0.174458, 1.096259},  // 215: EPSG:1840 QND95 to WGS 84 (1), position vector, 0 m
    {"QORNOQ ", "Greenland South", gelInt24, 164, 138, -189, 0, 0, 0, 0},  // 216: TR8350.2 QUO
    {"DHDN (RAUENBERG),", "Germany", gelBess41, 598.1, 73.7, 418.2, 6.7, 0.202, 0.045, -2.455},  // 217: EPSG:1777 DHDN to WGS 84 (2), position vector, 3 m
    {"REUNION ", "Mascarene Is", gelInt24, 94, -948, -1262, 0, 0, 0, 0},  // 218: TR8350.2 REU
    {"RT90", "Sweden", gelBess41, 414.1, 41.3, 603.1, 0, -0.855, 2.141, -7.023},  // 219: EPSG:1896 RT90 to WGS 84 (2), coordinate frame, rotations negated, 1 m
    {"SANTO(DOS), 1965", "Vanuatu - Espirito Santo", gelInt24, 170, 42, 84, 0, 0, 0, 0},  // 220: TR8350.2 SAE
    {"SOUTH AMERICAN 1969", "Argentina", gelSAm69, -62, -1, -37, 0, 0, 0, 0},  // 221: TR8350.2 SAN-A
    {"SOUTH AMERICAN 1969", "Galapagos", gelSAm69, -47, 26, -42, 0, 0, 0, 0},  // 222: TR8350.2 SAN-J
    {"SOUTH AMERICAN 1969", "Bolivia", gelSAm69, -61, 2, -48, 0, 0, 0, 0},  // 223: TR8350.2 SAN-B
    {"SOUTH AMERICAN 1969", "Brazil", gelSAm69, -60, -2, -41, 0, 0, 0, 0},  // 224: TR8350.2 SAN-C
    {"SOUTH AMERICAN 1969", "Chile", gelSAm69, -75, -1, -44, 0, 0, 0, 0},  // 225: TR8350.2 SAN-D
    {"SOUTH AMERICAN 1969", "Colombia", gelSAm69, -44, 6, -36, 0, 0, 0, 0},  // 226: TR8350.2 SAN-E
    {"SOUTH AMERICAN 1969", "Ecuador", gelSAm69, -48, 3, -44, 0, 0, 0, 0},  // 227: TR8350.2 SAN-F
    {"SOUTH AMERICAN 1969", "Guyana", gelSAm69, -53, 3, -47, 0, 0, 0, 0},  // 228: TR8350.2 SAN-G
    {"SOUTH AMERICAN 1969", "Paraguay", gelSAm69, -61, 2, -33, 0, 0, 0, 0},  // 229: TR8350.2 SAN-H
    {"SOUTH AMERICAN 1969", "Peru", gelSAm69, -58, 0, -44, 0, 0, 0, 0},  // 230: TR8350.2 SAN-I
    {"SOUTH AMERICAN 1969", "South America", gelSAm69, -57, 1, -41, 0, 0, 0, 0},  // 231: TR8350.2 SAN-M
    {"SOUTH AMERICAN 1969", "Trinidad", gelSAm69, -45, 12, -33, 0, 0, 0, 0},  // 232: TR8350.2 SAN-K
    {"SOUTH AMERICAN 1969", "Venezuela", gelSAm69, -45, 8, -33, 0, 0, 0, 0},  // 233: TR8350.2 SAN-L
    {"SAO BRAZ", "Santa Maria Islands", gelInt24, -203, 141, 53, 0, 0, 0, 0},  // 234: TR8350.2 SAO
    {"SAPPER HILL 1943 (2000 adj),", "Falkland Islands", gelInt24, -355, 21, 72, 0, 0, 0, 0},  // 235: TR8350.2 SAP
    {"SCHWARZECK", "Namibia", gelBess41Nam, 616, 97, -251, 0, 0, 0, 0},  // 236: TR8350.2 SCK
    {"SOUTH EAST ISLAND", "Seychelles", gelClrk80, -43.685, -179.785, -267.721, 0, 0, 0, 0},  // 237: EPSG:6914 South East Island 1943 to WGS 84 (1), geocentric translations, 1 m
    {"SOVIET GEODETIC SYSTEM 85", "Russia", gelSGS85, 0, 0, 1.5, 0, 0, 0, 0.076},  // 238: EPSG:15843 PZ-90 to WGS 84 (1) (coordinate frame, rotations negated): no published SGS 85 set; its successor PZ-90 (SGS 90) stands in: PZ-90 to WGS 84 (1)
    {"PZ90 (GLONASS),", "Russia", gelPZ90, -1.08, -0.27, -0.9, -0.12, 0, 0, 0.16},  // 239: EPSG:1244 PZ-90 to WGS 84 (2), coordinate frame, rotations negated, 0.5 m
    {"SELVAGEM GRANDE 1938", "Salvage Island", gelInt24, -289, -124, 60, 0, 0, 0, 0},  // 240: TR8350.2 SGM
    {"DOS 71/4", "St Helena", gelInt24, -320, 550, -494, 0, 0, 0, 0},  // 241: TR8350.2 SHB
    {"SIERRA LEONE DATUM 1960", "Sierra Leone", gelClrk80, -88, 4, 101, 0, 0, 0, 0},  // 242: TR8350.2 SRL
    {"SIRGAS", "South America", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // 243: EPSG:1581 SIRGAS 1995 to WGS 84 (1), geocentric translations, 2 m
    {"SOUTH ASIA", "Singapore", gelModifFish60, 7, -10, -26, 0, 0, 0, 0},  // 244: TR8350.2 SOA
    {"S-42 (PULKOVO 1942),", "Albania", gelKrass40, 24, -130, -92, 0, 0, 0, 0},  // 245: TR8350.2 SPK-F
    {"S-42 (PK42),", "Czechoslavakia", gelKrass40, 26, -121, -78, 0, 0, 0, 0},  // 246: TR8350.2 SPK-C
    {"S-42 (PULKOVO 1942),", "Hungary", gelKrass40, 28, -121, -77, 0, 0, 0, 0},  // 247: TR8350.2 SPK-A
    {"S-42 (PULKOVO 1942),", "Latvia", gelKrass40, 24, -124, -82, 0, 0, 0, 0},  // 248: TR8350.2 SPK-D
    {"S-42 (PK 1942),", "Kazakhstan", gelKrass40, 15, -130, -84, 0, 0, 0, 0},  // 249: TR8350.2 SPK-E
    {"SYSTEM 1942/58 (PULKOVO 1942),", "Poland", gelKrass40, 33.4, -146.6, -76.3, -0.84, -0.359, -0.053, 0.844},  // 250: EPSG:1645 Pulkovo 1942(58) to WGS 84 (1), position vector, 1 m
    {"S-42 (PULKOVO 1942),", "Poland", gelKrass40, 23, -124, -82, 0, 0, 0, 0},  // 251: TR8350.2 SPK-B
    {"S-42 (PULKOVO 1942),", "Romania", gelKrass40, 28, -121, -77, 0, 0, 0, 0},  // 252: TR8350.2 SPK-G
    {"S-42 (PULKOVO 1942),", "Romania", gelKrass40, 2.329, -147.042, -92.08, 5.69, -0.309, 0.325, 0.497},  // 253: EPSG:15995 Pulkovo 1942(58) to WGS 84 (19), coordinate frame, rotations negated, 3 m
    {"S-42 (PULKOVO 1942),", "Afghanistan", gelKrass40, 15, -130, -84, 0, 0, 0, 0},  // 254: TR8350.2 SPK-E: no published S-42 set for Afghanistan; the nearest published one (Kazakhstan) stands in
    {"TANANARIVE OBSERVATORY", "Madagascar", gelInt24, -189, -242, -91, 0, 0, 0, 0},  // 255: TR8350.2 TAN
    {"TRISTAN ASTRO 1968", "Tristan da Cunha", gelInt24, -632, 438, -609, 0, 0, 0, 0},  // 256: TR8350.2 TDC
    {"TETE", "Mozambique", gelClrk66, -80, -100, -228, 0, 0, 0, 0},  // 257: EPSG:6901 Tete to WGS 84 (6), geocentric translations, 17 m
    {"TIMBALAI 1948 (Everest),", "Malaysia E & Brunei", gelEverest, -679, 669, -48, 0, 0, 0, 0},  // 258: TR8350.2 TIL
    {"TIMBALAI 1968,Adj of 1948", "Malaysia E & Brunei", gelBess41, -648.22, 533.887, -55.4, 5.88536, -0.02331, 1.17094, -0.80054},  // 259: EPSG:5249 Timbalai 1948 to WGS 84 (5) (Everest 1830 (1967)) moved to this ellipsoid at 4.5N 114.7E
    {"TIMBALAI 1968, Adj of 1948", "Malaysia E & Brunei", gelEverest, -689.5937, 623.84046, -65.93566, 5.88536, -0.02331, 1.17094, -0.80054},  // 260: EPSG:5249 Timbalai 1948 to WGS 84 (5), coordinate frame, rotations negated, 1 m
    {"TIMBALAI 1948 (Bessel),", "Malaysia E & Brunei", gelBess41, -637.955, 578.935, -37.927, 0, 0, 0, 0},  // 261: EPSG:1228 Timbalai 1948 to WGS 84 (1) (Everest 1830 (1967)) moved to this ellipsoid at 4.3N 114.5E
    {"TOKYO", "Japan", gelBess41, -148, 507, 685, 0, 0, 0, 0},  // 262: TR8350.2 TOY-A
    {"TOKYO", "South Korea", gelBess41, -147, 506, 687, 0, 0, 0, 0},  // 263: TR8350.2 TOY-B1
    {"TOKYO", "Japan - Okinawa", gelBess41, -158, 507, 676, 0, 0, 0, 0},  // 264: TR8350.2 TOY-C
    {"TERN ISLAND (FRIG), 1961", "Antarctica", gelInt24, 114, -116, -333, 0, 0, 0, 0},  // 265: TR8350.2 TRN
    {"VOIROL 1875", "Algeria", gelClrk80IGN, -73, -247, 227, 0, 0, 0, 0},  // 266: EPSG:1294 Voirol 1875 to WGS 84 (1), geocentric translations, 999 m
    {"WAKE ISLAND ASTRO 1952", "Wake Island", gelInt24, 276, -57, 149, 0, 0, 0, 0},  // 267: TR8350.2 WAK
    {"WORLD GEODETIC SYSTEM 1972", "World", gelWGS72, 0, 0, 4.5, 0.219, 0, 0, 0.554},  // 268: published with the table
    {"WORLD GEODETIC SYSTEM 1984", "World", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // 269: published with the table
    {"YACARE ", "Uruguay", gelInt24, -155, 171, 37, 0, 0, 0, 0},  // 270: published with the table
    {"ZANDERIJ", "Suriname", gelInt24, -265, 120, -358, 0, 0, 0, 0},  // 271: published with the table
    // clang-format on
}};

// The names and areas are string[33] and string[35] fields in stored records: each must be
// ASCII (one byte in Windows-1252) and fit its length.
constexpr bool FitsShortString(std::string_view s, std::size_t n) {
  if (s.size() > n) return false;
  for (char c : s)
    if (static_cast<unsigned char>(c) > 0x7E || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}
constexpr bool AllFit() {
  for (const TGeoDatum& d : kDatums)
    if (!FitsShortString(d.Name, 33) || !FitsShortString(d.Area, 35)) return false;
  return true;
}
static_assert(AllFit(), "a datum name exceeds string[33] or an area string[35], or is not ASCII");
static_assert(kDatums[GeoDatumWGS84 - 1].Name == "WORLD GEODETIC SYSTEM 1984");

}  // namespace

const TGeoDatumTable GeoDatumData{};

const TGeoDatum& TGeoDatumTable::operator[](std::int32_t number) const {
  if (number < 1 || number > GeoDatumCount) throw EVEKGeoBasicsError("invalid datum number");
  return kDatums[static_cast<std::size_t>(number - 1)];
}

const TGeoDatum* TGeoDatumTable::begin() const { return kDatums.data(); }
const TGeoDatum* TGeoDatumTable::end() const { return kDatums.data() + kDatums.size(); }

}  // namespace vek
