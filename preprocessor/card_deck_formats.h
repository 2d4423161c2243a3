// The echo formats of the normalised card deck MESSAGE.TMP: the record
// formats in which the input readers write every card, list and text line
// of the user's files into the deck, keyed by one letter.  The card tables of
// the model and plot-request groups name their records by these keys, and
// the card deck's record table (card_deck.h) takes its formats from here.
#pragma once

#include <array>
#include <string_view>

namespace kurvo {

struct EchoFormat {
    char key;
    std::string_view format;
    std::string_view used_for;
};

// Every two values written side by side keep a blank between them (keys d
// and n write "2(I5,1X)" and "2(E12.5,1X)" groups), so that a negative value
// never joins its neighbour in the deck.
inline constexpr std::array<EchoFormat, 19> ECHO_FORMATS{{
    {'a', "(20(I5,1X))", "counts and integer cards of every group"},
    {'b', "(I5,1X,5(E12.5,1X))", "cards 3.2, 3.2.1, 9.1.2.2; card 11.3.4"},
    {'c', "(10(E12.5,1X))", "scale record, cards 3.3.1, 9.3.2.2-2; times after 11.3.4; factor cards of group 12"},
    {'d', "(4(I5,1X),E12.5,1X,2(I5,1X),3(E12.5,1X))", "card 3.1"},
    {'e', "(3(I5,1X),5(E12.5,1X))", "node cards 4.3"},
    {'f', "(1X,I6,1X,19(I5,1X))", "element cards 5.3"},
    {'g', "(2(I5,1X),6(E12.5,1X))", "material cards 5.2.2.2"},
    {'h', "(4(I5,1X),4(E12.5,1X))", "pipe cards 9.2.2.2-1; 2D chain cards 9.3.2.2-1"},
    {'j', "(2(I5,1X),3(E12.5,1X))", "group 12"},
    {'k', "(4(E12.5,1X),(I5,1X),2(E12.5,1X))", "group 12"},
    {'l', "(3(E12.5,1X),(I5,1X),2(E12.5,1X))", "group 12"},
    {'m', "(2(I5,1X),2(E12.5,1X))", "group 12"},
    {'n', "(E12.5,1X,3(I5,1X),2(2(E12.5,1X)))", "card 11.3.6"},
    {'o', "(3(I5,1X),4(E12.5,1X))", "2D node cards 4.3"},
    {'p', "(I5,1X,6(E12.5,1X))", "2D fluid-set cards 9.1.2.2, one record"},
    {'I', "(10(I5,1X))", "lists of node and element numbers of groups 3, 9 and 10"},
    {'J', "(10(1X,I6))", "lists of numbers of groups 11 and 12"},
    {'R', "(5(E12.5,1X))", "lists of reals: time-step values, table rows, output times"},
    {'T', "(132A1)", "text lines"},
}};

// The format of echo key `key`; empty for a key that is not in the table.
constexpr std::string_view echo_format(char key) {
    for (const EchoFormat& entry : ECHO_FORMATS)
        if (entry.key == key) return entry.format;
    return {};
}

}  // namespace kurvo
