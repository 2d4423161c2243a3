/*
 * Runs the input reader from start to exit status. START_RUN installs the stops before state is
 * reset. The mode from MANUAL.DAT picks how the project file name is found. READ_USER_FILES opens
 * and copies the user's files, reads the model in up to two passes, then groups 9 and 10 and the
 * plot requests. Channel 4 serves in turn MANUAL.DAT, TFNAME.TMP, the project file and the model
 * file.
 */
#include "reader/run.h"

#include "platform/host.h"
#include "platform/io.h"
#include "reader/card_places.h"
#include "reader/card_reading.h"
#include "reader/debug_trace.h"
#include "reader/model_cards.h"
#include "reader/model_groups.h"
#include "reader/plot_requests.h"
#include "reader/project_files.h"
#include "reader/reader_state.h"
#include "reader/status.h"

namespace rzolt {

namespace {
constexpr std::string_view MANUAL_FILE = "C:\\ZOLT\\QV\\QVDATA\\MANUAL.DAT";
constexpr std::string_view PROMPT = " Type input  file name : ";
}  // namespace

void START_RUN(const ReaderEdition& edition) {
    // The stops first: sizing the reader's tables may already be refused.
    INSTALL_ERROR_HOOK();
    RESET_READER_STATE();
    // RESET_READER_STATE clears the card places, so the edition's own card groups are noted only
    // after it.
    note_card_groups(edition.own_card_groups);
    PASSCTL.capture = true;
    PLOTFL.IDEFXY = 0;
    OPEN_DEBUG_FILE(edition);
    for (std::string_view line : edition.banner) platform::write_list(platform::kConsole, line);
}

int READ_MODE() {
    int mode = 0;
    platform::open_channel(CH_FILE, MANUAL_FILE, platform::OpenMode::Old);
    platform::read_list(CH_FILE, mode);
    platform::close_channel(CH_FILE);
    return mode;
}

std::string ASK_PROJECT_NAME() {
    std::string name = columns_132(platform::console_prompt(PROMPT));
    FILEPATH(name);
    return name;
}

std::string READ_TFNAME() {
    platform::open_channel(CH_FILE, "TFNAME.TMP", platform::OpenMode::Old);
    platform::rewind_channel(CH_FILE);
    CardColumns first_line;
    READ_CARD_COLUMNS_OR_FAIL(CH_FILE, first_line);
    platform::close_channel(CH_FILE);
    return std::string(first_line.data(), first_line.size());
}

void OPEN_RUN_FILES() {
    platform::open_channel(CH_FILE, file_name_of(FILES.project), platform::OpenMode::Old);
    platform::open_channel(CH_CARDS, "TT55.TMP", platform::OpenMode::New);
    platform::open_channel(CH_DECK, DECK_FILE, platform::OpenMode::New);
    FILETYPE(CH_FILE, CH_MESH, CH_MESH_COPY, CH_POST, CH_POST_COPY);

    // Channel 4 is closed here so that it can be reused for the model file.
    platform::close_channel(CH_FILE);
    platform::open_channel(CH_FILE, file_name_of(FILES.model), platform::OpenMode::Old);
    WDEBUG(1.0f, 1);

    COUNTS.NCONT = 0;
    COUNTS.NMAT = 0;
    CKCOMT(CH_FILE, CH_CARDS);
}

void START_SECOND_PASS() {
    platform::rewind_channel(CH_CARDS);
    platform::rewind_channel(CH_DECK);
    platform::rewind_channel(CH_MESH_COPY);
    READ_MESH_HEADER(CH_MESH_COPY);
}

void READ_MODEL_PASSES(const ReaderEdition& edition) {
    // A pass ending on ShortElements is repeated once, and only when nodes were marked. For
    // example, pass 0 ends short with NMARK 3: IPASS becomes 1, the files are rewound and the
    // model is read again. A second short end makes IPASS 2 and the loop stops.
    for (PASSCTL.IPASS = 0;;) {
        if (PASSCTL.IPASS == 1) START_SECOND_PASS();
        const ModelPassEnd pass_end = READ_MODEL_PASS(edition);
        if (pass_end != ModelPassEnd::ShortElements) break;
        ++PASSCTL.IPASS;
        if (!(PASSCTL.IPASS == 1 && PASSCTL.NMARK > 0)) break;
    }
}

void READ_USER_FILES(const ReaderEdition& edition) {
    platform::memory_stage("THE USER'S FILES", [&] {
        OPEN_RUN_FILES();
        READ_MODEL_PASSES(edition);
        READ_GROUPS_9_10(edition);

        platform::close_channel(CH_CARDS);
        // Channel 5 now reads the comment-free plot-request copy that FILETYPE wrote, for the plot
        // requests.
        platform::open_channel(CH_CARDS, "TEMPPOST.TMP", platform::OpenMode::Old);
        DEFAULT_XYPLOT();
        PLOTFL.IPLT2D = 0;
        PLOTFL.IPLTXY = 0;
        READ_PLOT_REQUESTS(edition);
    });
}

void END_RUN() {
    // Every card is read: a fault from here on belongs to no card.
    CURRENT_CARD = CardInRead{};
    platform::close_channel(CH_CARDS);
    platform::close_channel(CH_DECK);
    WDEBUG(20.0f, 1);
    WRITE_PLOTI();
    END_TRACE();
    // Status 0 is written only after END_PROG has closed every channel still open.
    END_PROG(CH_STATUS, 0);
    platform::stop_normally();
}

void RZOLT(const ReaderEdition& edition) {
    START_RUN(edition);
    FILES.mode = READ_MODE();
    // Mode 1 takes the name through the edition's manual hook; any other mode takes TFNAME.TMP's
    // first line as it stands.
    FILES.project = FILES.mode == 1 ? edition.manual_project() : READ_TFNAME();
    READ_USER_FILES(edition);
    END_RUN();
}

}  // namespace rzolt
