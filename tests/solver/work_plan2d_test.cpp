// The 2D plan of the work arrays: the partitions in the 2D order with the
// 2D lengths, and the views the 2D routines read them through.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

#include "solver/edition2d/element_library.h"
#include "solver/work_arrays.h"

namespace {

using namespace zolt;

// The 2D partitions in their order, with the lengths the counts give them:
// IA4 JNT, JNP, ID, IDF, IX (5 NCONT), IH, MATFN, IDP, MATP, IDFNP, NODP,
// NODEP, IDC, IDFNC, IDFNT, NODC, NODEC; RA8 X, Y, T, T_OLD, CF, XCON, SPH,
// RO, HLAT, the six fluid tables, FMP, FMC, FMT, TIF, TFUN, GHFUN, Q, VOL,
// DAAA (40 NCONT), TIME_FR, TIME_TH.
struct Plan2DCase {
    std::int64_t IRENUM, NPIPE, NCONV, NPC;
};

template <class Part, std::size_t N>
void expect_back_to_back(const WorkPlan& plan, const std::array<std::pair<Part, std::int64_t>, N>& parts,
                         std::int64_t total) {
    std::int64_t start = 1;
    for (const auto& [part, length] : parts) {
        SCOPED_TRACE(testing::Message() << "partition " << static_cast<int>(part));
        EXPECT_EQ(plan[part].start, start);
        EXPECT_EQ(plan[part].length, length);
        start += length;
    }
    EXPECT_EQ(total, start);
}

TEST(WorkPlan2D, PartitionsInTheTwoDOrder) {
    const Plan2DCase cases[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}, {1, 2, 3, 1}};
    for (const Plan2DCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "IRENUM " << k.IRENUM << " NPIPE " << k.NPIPE << " NCONV " << k.NCONV
                                        << " NPC " << k.NPC);
        PlanCounts c;
        c.layout = edition2d::ELEMENT_LAYOUT;
        c.NUMNP = 10;
        c.NCONT = 7;
        c.IRENUM = k.IRENUM;
        c.NMAT = 2;
        c.NPSET = 1;
        c.NPIPE = k.NPIPE;
        c.MAXNODP = 3;
        c.NPTS = k.NPIPE * 2;
        c.NCONV = k.NCONV;
        c.MAXNODC = 4;
        c.NTIMF = 2;
        c.NTROWS = 10;
        c.NTEMF = 1;
        c.NTFROWS = 0;  // kept at 0 in 2D: TFUN and GHFUN take no room
        c.INCORE = 0;   // no in-core switch in 2D: every element keeps its record
        c.NPC = k.NPC;
        c.NFLOW = 2;
        c.NTEMP = 3;
        c.NHEAT = 4;
        c.MBAND = 5;
        const WorkPlan plan = plan_work_arrays(c);
        const std::int64_t jnt = k.IRENUM == 1 ? 10 : 0, pipes = k.NPIPE, chains = k.NCONV;
        expect_back_to_back<IA4Part, 18>(
            plan,
            {{{IA4Part::JNT, jnt}, {IA4Part::JNP, 10}, {IA4Part::ID, 10}, {IA4Part::IDF, 10}, {IA4Part::IX, 35},
              {IA4Part::IH, 7}, {IA4Part::MATFN, 2}, {IA4Part::ICVB, 0}, {IA4Part::IDP, pipes},
              {IA4Part::MATP, pipes}, {IA4Part::IDFNP, pipes}, {IA4Part::NODP, pipes}, {IA4Part::NODEP, 3 * pipes},
              {IA4Part::IDC, chains}, {IA4Part::IDFNC, chains}, {IA4Part::IDFNT, chains}, {IA4Part::NODC, chains},
              {IA4Part::NODEC, 4 * chains}}},
            plan.N_IA4);
        const std::int64_t temps = 10 + 2 * pipes, phase = k.NPC >= 1 ? 7 : 0;
        expect_back_to_back<RA8Part, 28>(
            plan,
            {{{RA8Part::X, 10},       {RA8Part::Y, 10},      {RA8Part::Z, 0},        {RA8Part::T, temps},
              {RA8Part::T_OLD, temps}, {RA8Part::CF, 10},    {RA8Part::XCON, 2},     {RA8Part::SPH, 2},
              {RA8Part::RO, 2},       {RA8Part::HLAT, 16},   {RA8Part::FVOL, 1},     {RA8Part::SPHL, 1},
              {RA8Part::ROL, 1},      {RA8Part::HCL, 1},     {RA8Part::DOL, 1},      {RA8Part::PRL, 1},
              {RA8Part::FMP, pipes},  {RA8Part::CVBS, 0},    {RA8Part::FMC, chains}, {RA8Part::FMT, chains},
              {RA8Part::TIF, 30},     {RA8Part::TFUN, 0},    {RA8Part::GHFUN, 0},    {RA8Part::Q, 10},
              {RA8Part::VOL, 7},      {RA8Part::DAAA, 280},  {RA8Part::TIME_FR, phase}, {RA8Part::TIME_TH, phase}}},
            plan.N_RA8);
        expect_back_to_back<IB4Part, 3>(plan, {{{IB4Part::KFLOW, 2}, {IB4Part::KTEMP, 3}, {IB4Part::KHEAT, 4}}},
                                        plan.N_IB4);
        // RC8: A and B of MBAND x NEQ, ASTEMP of NTEMP x NEQ, two gradient components per node.
        expect_back_to_back<RC8Part, 4>(
            plan, {{{RC8Part::A, 50}, {RC8Part::B, 50}, {RC8Part::ASTEMP, 30}, {RC8Part::AGRAD, 20}}}, plan.N_RC8);
        EXPECT_EQ(plan.N_TOT, plan.N_IA4 + plan.N_RA8 + plan.N_IB4 + plan.N_RC8);
    }
}

TEST(WorkPlan2D, ViewsOfTheChainTablesAndTheTimeTable) {
    PlanCounts c;
    c.layout = edition2d::ELEMENT_LAYOUT;
    c.NUMNP = 4;
    c.NCONT = 1;
    c.NMAT = 1;
    c.NCONV = 2;
    c.MAXNODC = 3;
    c.NTIMF = 2;
    c.NTROWS = 10;
    c.NTFROWS = 0;
    const WorkPlan plan = plan_work_arrays(c);
    WorkArrays work;
    ASSERT_TRUE(allocate_ints(work.IA4, plan.N_IA4, plan.N_IA4));
    ASSERT_TRUE(allocate_reals(work.RA8, plan.N_RA8, plan.N_RA8));
    ModelTables m;
    bind_model_tables(plan, c, work, m);
    EXPECT_EQ(m.IX.rows(), 5);
    EXPECT_EQ(node_slots(m.IX), 4);
    EXPECT_EQ(material_row(m.IX), 5);
    EXPECT_EQ(m.NODEC.rows(), 3);
    EXPECT_EQ(m.NODEC.cols(), 2);
    EXPECT_EQ(m.IDC.size(), 2);
    EXPECT_EQ(m.FMT.size(), 2);
    // A row of TIF: the time and one value per function, the row length the
    // lookup takes from the table.
    EXPECT_EQ(m.TIF.rows(), 3);
    EXPECT_EQ(m.TIF.cols(), 10);
    EXPECT_EQ(m.DAAA.rows(), 40);
    EXPECT_EQ(m.DAAA.cols(), 1);
    EXPECT_EQ(m.Z.size(), 0);
    EXPECT_EQ(m.ICVB.size(), 0);
    EXPECT_EQ(m.CVBS.cols(), 0);
    EXPECT_EQ(m.TFUN.rows(), 0);
    // NODEC(slot, chain) is stored chain after chain.
    m.NODEC(3, 2) = 77;
    EXPECT_EQ(work.IA4[static_cast<std::size_t>(plan[IA4Part::NODEC].start + 6 - 2)], 77);
}

}  // namespace
