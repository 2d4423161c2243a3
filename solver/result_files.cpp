/*
 * Writes the time loop's result records: the CONTSS and DISPLT blocks of an output time, the THSTR
 * and THDIS history records and the per-material report values. write_element_block hands each
 * active element that has a material to the edition's gradient routine, which adds to AGRAD and
 * NGRAD; NODETP reads those sums afterwards in the same output time and averages them in place.
 * reported_node maps an input node number through JNT and JNP, so the node block and the node
 * histories report the same entries. Each record goes through check_result_record before it is
 * written.
 */
#include "solver/result_files.h"

#include <array>
#include <cmath>

#include "platform/io.h"
#include "solver/core/constants.h"
#include "solver/eltemp_format.h"
#include "solver/run_data.h"
#include "solver/status_files.h"

namespace zolt {

// Renumbering applies only when IRENUM is 1, and the pipe point only when IPIPOUT is 1; for
// example IRENUM 1, JNT(3) = 7 and IPIPOUT 0 give {7, 7}. Gradients are read under n and the
// temperature under k.
ReportedNode reported_node(std::int32_t i, const ModelTables& tables) {
    const std::int32_t n = RUNCTL.IRENUM == 1 ? tables.JNT(i) : i;
    const std::int32_t k = RUNCTL.IPIPOUT == 1 ? tables.JNP(n) : n;
    return {n, k};
}

void write_form_feed(std::int32_t IU) { platform::write_fmt(IU, RESULT_FORM_FEED, std::string_view("\f")); }

void write_element_block(double TT, std::int32_t NCONT, const ModelTables& tables, std::int32_t IU,
                         ElementGradient ADD_GRADIENT) {
    write_form_feed(IU);
    platform::write_fmt(IU, CONTSS_BLOCK_HEAD, TT);
    platform::write_fmt(IU, CONTSS_COLUMN_HEAD);
    for (std::int32_t e = 1; e <= NCONT; ++e) {
        const std::int32_t m = element_material(tables.IX, e);
        double mean = 0.0;
        // An element that is inactive (NELTP -1) or has material 0 adds nothing to AGRAD or NGRAD
        // and is written with mean 0.0.
        if (NELTP(e) > 0 && m >= 1) {
            ADD_GRADIENT(e, tables.XCON(m), tables);
            mean = element_mean(tables.IX, tables.T, e);
        }
        check_result_record("CONTSS.DAT", "ELEMENT", e, {mean});
        platform::write_fmt(IU, CONTSS_RECORD, e, mean);
    }
}

void NODETP(std::int32_t NUMNP, double TNOW, std::int32_t IU, const ModelTables& tables) {
    write_form_feed(IU);
    platform::write_fmt(IU, DISPLT_BLOCK_HEAD, TNOW);
    platform::write_fmt(IU, DISPLT_COLUMN_HEAD);
    const int components = static_cast<int>(tables.AGRAD.rows());
    for (std::int32_t i = 1; i <= NUMNP; ++i) {
        const ReportedNode node = reported_node(i, tables);
        const std::int32_t count = NGRAD(node.n);
        // Components beyond AGRAD's rows stay 0.0, which is how a plane model's qz is written as
        // zero.
        std::array<double, 3> flux{0.0, 0.0, 0.0};
        for (int c = 1; c <= components; ++c) {
            double& sum = tables.AGRAD(c, node.n);
            // The mean is written back into AGRAD, so this block must come after exactly one
            // element pass; with a sum of 6.0 from 3 elements, AGRAD becomes 2.0 and the flux is
            // -2.0.
            if (count > 1) sum /= count;
            if (std::abs(sum) < GRADIENT_ZERO) sum = 0.0;
            // The flux is minus conductivity times gradient; 0 - 0 keeps a
            // zero component positive.
            flux[static_cast<std::size_t>(c - 1)] = 0.0 - sum;
        }
        check_result_record("DISPLT.DAT", "NODE", i, {tables.T(node.k), flux[0], flux[1], flux[2]});
        platform::write_fmt(IU, DISPLT_RECORD, i, tables.T(node.k), flux[0], flux[1], flux[2]);
    }
}

void write_eltemp_header(int unit) {
    platform::write_fmt(unit, ELTEMP_TITLE, fixed_width(TITLE, 49));
    for (std::string_view line : ELTEMP_HEADER_LINES) platform::write_record(unit, line);
}

void ELEMTH(std::int32_t NEL, std::int32_t IU, double TMEAN, const std::array<double, 3>& GDATA) {
    check_result_record("THSTR.DAT", "ELEMENT", NEL, {TMEAN, GDATA[0], GDATA[1], GDATA[2]});
    platform::write_fmt(IU, THSTR_RECORD, NEL, TMEAN, GDATA[0], GDATA[1], GDATA[2]);
}

void NODETH(std::int32_t NUMNP, std::int32_t IU, const ModelTables& tables) {
    // The listed numbers are written in ascending order; an entry that is not
    // larger than the last one written, or lies outside 1..NUMNP, is skipped
    // and the entries after it are still written.
    std::int32_t last = 0;
    for (std::int32_t p = 1; p <= OUTLST.N_HPM; ++p) {
        const std::int32_t j = OUTLST.NHPM(p);
        if (j <= last || j > NUMNP) continue;
        const ReportedNode node = reported_node(j, tables);
        check_result_record("THDIS.DAT", "NODE", j, {tables.T(node.k)});
        platform::write_fmt(IU, THDIS_RECORD, j, tables.T(node.k));
        // last moves only when an entry is written, so the list 3, 2, 5 writes nodes 3 and 5.
        last = j;
    }
}

void QACTH(std::int32_t ISTREAM, std::int32_t NMAT, platform::View2<double> HLAT, double DTREP,
           platform::View2<double> GTPDE) {
    for (std::int32_t m = 1; m <= NMAT; ++m) {
        // A material whose HLAT(4, m) is not above 0 reports zeros and keeps its mark.
        if (HLAT(4, m) > 0.0) {
            double& mark = ISTREAM == 0 ? HLAT(7, m) : HLAT(8, m);
            GTPDE(1, m) = HLAT(5, m);
            // The power density counts only the energy gained since this stream's mark: HLAT(6)
            // 10, mark 4, HLAT(4) 2 and DTREP 3 give (10 - 4) / (2 x 3) = 1.0, and the mark then
            // becomes 10.
            GTPDE(2, m) = (HLAT(6, m) - mark) / (HLAT(4, m) * DTREP);
            GTPDE(3, m) = HLAT(6, m);
            mark = HLAT(6, m);
        } else {
            GTPDE(1, m) = 0.0;
            GTPDE(2, m) = 0.0;
            GTPDE(3, m) = 0.0;
        }
    }
}

}  // namespace zolt
