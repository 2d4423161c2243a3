// The head of the model, read once per model pass: the title, card groups 2
// and 3, the node count and scale record, the node cards, card 5.1 and, with
// elements, the materials and the element cards, in the edition's forms.
#pragma once

namespace rzolt {

struct ReaderEdition;

// How a model pass ended, which decides whether a second pass follows.
enum class ModelPassEnd {
    NoElements,     // card 5.1 gave no elements: no materials, no element cards
    ShortElements,  // element cards in the short form (they may mark nodes)
    LongElements,   // element cards in the long form
};

// One model pass from channel 5 (model cards) and the mesh copy (node and
// element cards), echoed into the card deck.
ModelPassEnd READ_MODEL_PASS(const ReaderEdition& edition);

}  // namespace rzolt
