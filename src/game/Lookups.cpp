// The kind of a slot and the picture of a name, found once and kept while
// the text that they come from stays the same.
#include "game/Unit1.h"
#include "platform/rtl/RunTime.h"

namespace {

// Names are tried in table order with SameShortText, and a kind not listed, even an empty one,
// gets Other.
TKindCode CodeOf(const std::string& kind) {
    struct TNamed {
        const char* Text;
        TKindCode Code;
    };
    static const TNamed kinds[] = {
        {"Skarvo", TKindCode::Skarvo},
        {"Walker", TKindCode::Walker},
        {"Flyer", TKindCode::Flyer},
        {"Sentry", TKindCode::Sentry},
        {"Firework", TKindCode::Firework},
        {"WalkerShot", TKindCode::WalkerShot},
        {"FlyerShot", TKindCode::FlyerShot},
        {"SentryShot", TKindCode::SentryShot},
        {"FireworkShot", TKindCode::FireworkShot},
        {"FireworkShot2", TKindCode::FireworkShot2},
        {"Fall", TKindCode::Fall},
        {"Treasure", TKindCode::Treasure},
        {"Goal", TKindCode::Goal},
        {"Empty", TKindCode::Empty},
    };
    for (const TNamed& k : kinds)
        if (rtl::SameShortText(kind, k.Text)) return k.Code;
    return TKindCode::Other;
}

}  // namespace

// The quick return skips even the text comparison. It needs slotWork_ above 0, the same slot as
// last time and an unchanged kindWrites_, so a Kind changed meanwhile must also change
// kindWrites_, or the old code comes back.
TSlotLookup& TForm1::SlotLookup(int32_t Index) {
    TSlotLookup& s = slotLookups_[size_t(Index)];
    if (slotWork_ > 0 && trustedSlot_ == Index && trustedWrites_ == kindWrites_ && s.Known)
        return s;
    const std::string& kind = Actors[size_t(Index)].Kind;
    if (!s.Known || s.Kind != kind) {
        s.Kind = kind;
        s.Code = CodeOf(kind);
        // Without this reset, a slot going from Walker to Goal would keep the Walker picture.
        s.Picture = nullptr;
        s.Known = true;
    }
    // One slot is remembered at a time: asking for 1, 2, then 1 compares the text each time.
    if (slotWork_ > 0) {
        trustedSlot_ = Index;
        trustedWrites_ = kindWrites_;
    }
    return s;
}

const dx::TPictureCollectionItem& TForm1::KindPicture(int32_t Index) {
    // This comes first because it drops the picture of a changed kind.
    TSlotLookup& s = SlotLookup(Index);
    // A name that no picture bears is not kept: each use raises again.
    if (!s.Picture) s.Picture = &SD.Items.FindImage(s.Kind);
    return *s.Picture;
}

const dx::TPictureCollectionItem& TForm1::CachedPicture(TPictureLookup& Lookup,
                                                        const std::string& Name) {
    if (!Lookup.Picture || Lookup.Name != Name) {
        // If the search raises, Picture stays null, so the next call searches again whatever the
        // name.
        Lookup.Picture = nullptr;
        Lookup.Picture = &SD.Items.FindImage(Name);
        Lookup.Name = Name;
    }
    return *Lookup.Picture;
}
