// Result files of the time-step loop: the record formats of the element mean
// temperatures of ..\CONTSS.DAT and the nodal temperatures and heat fluxes of
// ..\DISPLT.DAT (whose blocks each edition writes with its own gradients),
// the element and node histories of ..\THSTR.DAT and ..\THDIS.DAT, and the
// per-material report values behind ..\THPWD.DAT and the element histories.
// Every record layout is fixed to the column; the record formats stand in
// this file's table below, shared by the writers and the tests.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/view.h"
#include "solver/core/model_tables.h"

namespace zolt {

// ---- Record formats ---------------------------------------------------------------

inline constexpr std::string_view RESULT_FORM_FEED = "(A1)";
inline constexpr std::string_view CONTSS_BLOCK_HEAD = "(/,'  Element Temperatures',/,2X,'    at Time = ',E13.6,/)";
inline constexpr std::string_view CONTSS_COLUMN_HEAD = "(/,/,2X,'ELEMENT        TEMP',/,2X,'NUMBER ',/)";
inline constexpr std::string_view CONTSS_RECORD = "(I8,2X,E11.4)";
inline constexpr std::string_view DISPLT_BLOCK_HEAD =
    "(/,2X,'Nodal Temperatures and Heat Flux per Unit Area',/,2X,'    at Time = ',E13.6,/,/,/)";
inline constexpr std::string_view DISPLT_COLUMN_HEAD =
    "(2X,'NODE          NODAL','              HEAT FLUX PER UNIT AREA  ',/,2X,'NUMBER  TEMPERATURE',"
    "'           qx           qy           qz',/)";
inline constexpr std::string_view DISPLT_RECORD = "(I8,2X,4(E11.4,2X))";
inline constexpr std::string_view HISTORY_TIME = "(3X,E13.6)";
inline constexpr std::string_view THSTR_RECORD = "(I8,2X,4(E11.4,2X))";
inline constexpr std::string_view THDIS_RECORD = "(I8,2X,E11.4)";

// ---- Writers ------------------------------------------------------------------------

// The solver's node n for the input node number i, and the entry k of T that
// reports its temperature (the pipe point of a wall node when IPIPOUT = 1).
struct ReportedNode {
    std::int32_t n;
    std::int32_t k;
};
ReportedNode reported_node(std::int32_t i, const ModelTables& tables);

// The form feed that opens a result block.
void write_form_feed(std::int32_t IU);

// An edition's gradient sum of element e at an output time: its conductivity
// times temperature gradient at each of its nodes added to AGRAD and NGRAD.
using ElementGradient = void (*)(std::int32_t e, double COND, const ModelTables& tables);
// One CONTSS.DAT block on channel IU for the time TT, the body of both
// editions' ELEMTP: every element's mean temperature (0.0 for one that is
// not active or has no material); every active element with a material
// also hands its gradients at its nodes to ADD_GRADIENT with the
// conductivity its material holds now (AGRAD and NGRAD cleared by the caller).
void write_element_block(double TT, std::int32_t NCONT, const ModelTables& tables, std::int32_t IU,
                         ElementGradient ADD_GRADIENT);
// One DISPLT.DAT block on channel IU from the sums the element block left in
// AGRAD and NGRAD, for both editions: per input node number its reported
// temperature and the heat flux, minus the mean of the sums; AGRAD is
// averaged and its small components zeroed in place.  The flux has as many
// components as AGRAD has rows; a plane model's qz is 0.0.
void NODETP(std::int32_t NUMNP, double TNOW, std::int32_t IU, const ModelTables& tables);

// The header of the element-temperature file: the run title and the fixed lines.
void write_eltemp_header(int unit);

// One THSTR.DAT element record.
void ELEMTH(std::int32_t NEL, std::int32_t IU, double TMEAN, const std::array<double, 3>& GDATA);
// The THDIS.DAT node records of one report, for the listed nodes NHPM.
void NODETH(std::int32_t NUMNP, std::int32_t IU, const ModelTables& tables);
// GTPDE(1..3, m) for every material from the heat-generation sums in HLAT:
// mean temperature, power density since the stream's last report, total
// energy.  ISTREAM 0 is the THPWD.DAT stream, any other the THSTR.DAT one;
// each stream keeps its own energy mark.
void QACTH(std::int32_t ISTREAM, std::int32_t NMAT, platform::View2<double> HLAT, double DTREP,
           platform::View2<double> GTPDE);

}  // namespace zolt
