#pragma once
// Where two curves that meet at a shallow angle touch. Near a tangent contact the curves stay
// within the tolerance of each other over a stretch, and the chords of the subdivision meet
// anywhere along it; away from the touch itself the curves run at a small angle to each other,
// so that a hit there would read as a crossing. The contact is the one point of the stretch at
// which their tangents agree.

#include <optional>

#include "host/geometry_types.h"
#include "kelvra/kernel/intersect/hits.h"

namespace kelvra {

using host::Cubic;

/// The point near `hit` at which A and B run parallel and the gap between them is normal to
/// both: where two curves that touch come closest, or the middle of a lens between two
/// crossings too close to tell apart. The point reported lies halfway across the gap. None when
/// Newton's method finds no such point on both curves, when the curves are farther apart than
/// `tol` there, or when they do not run together within `tol` from the hit to it.
std::optional<Hit> ContactNear(const Cubic& a, const Cubic& b, const Hit& hit, double tol);

/// Whether A and B change sides at `hit`: the gap across B has one sign at `contact` and the
/// other as far beyond the hit, or, while the curves run within `tol` of each other there, at
/// twice, four times ... that distance. Then the hit is a crossing, and `contact` the middle of
/// the lens that it bounds. False when the curves part first on the contact's side, or a place
/// beyond lies off either curve. Given `next`, the next hit beyond this one, the sides are read
/// no farther than halfway to it: a change past that is the next hit's own.
bool SidesChangeAt(const Cubic& a, const Cubic& b, const Hit& hit, const Hit& contact, double tol,
                   const Hit* next = nullptr);
/// The same, told apart from a reading that ran off a curve: true where the sides change, false
/// where the curves part on the contact's side or stay on it halfway to `next`, none where a
/// place beyond lies off either curve first.
std::optional<bool> SidesChangeReading(const Cubic& a, const Cubic& b, const Hit& hit,
                                       const Hit& contact, double tol, const Hit* next = nullptr);

/// Whether A and B may cross within this pair at a hit on an end of A (t_a 0 or 1): false when
/// A's end lies within `tol` of B but off it, to one side by more than a thousandth of `tol`,
/// and A, going into it from that end, stays on that side until the curves are more than `tol`
/// apart. Then the curves only come near at the end, and whether they cross
/// there is for A's neighbour to say. True when the side cannot be told.
bool CrossesBeforeEnd(const Cubic& a, const Cubic& b, const Hit& hit, double tol);

/// Whether a hit inside A lies in the band about A's nearer end alone: that end lies within
/// `tol` of B but off it, by more than a thousandth of `tol`, and A, going into it from that
/// end, stays on that side and within `tol` of B past the hit, until the curves are more than
/// `tol` apart. Then a curve that ends a hair off the other at a shallow angle has met it
/// where the chords of the subdivision happened to meet in the band before its end, farther
/// from the end than a hit at the end would lie, and it does not cross the other there.
bool NearOnlyInEndBand(const Cubic& a, const Cubic& b, const Hit& hit, double tol);

/// Where A and B cross once between two hits that bound a shallow crossing: the gap across B
/// has one sign as far before `from` as `to` lies after it, and the other as far after `to`.
/// The crossing is where the gap changes sign, the parameters taken evenly between the hits.
/// None when the sides agree or either place lies off a curve.
std::optional<Hit> CrossingBetween(const Cubic& a, const Cubic& b, const Hit& from, const Hit& to);

/// The same where as far before `from`, or after `to`, lies beyond an end of a curve: the sides
/// are read at that end instead, when it lies at least half as far out, and the crossing is
/// placed where A's distance across B changes sign. Only for hits that no contact explains: past
/// a lens's middle the sign change found is that of its other crossing.
std::optional<Hit> CrossingBetweenNearEnds(const Cubic& a, const Cubic& b, const Hit& from,
                                           const Hit& to);

/// Where A and B cross once inside a stretch along which they run within the tolerance, such as
/// one that the curves seem to share near their ends: A lies on one side of B at `from` and on
/// the other at `to`, by more than a thousandth of `tol` at each (nearer, an end lies on the
/// other curve and the stretch may be shared). The crossing is where A's distance across B
/// changes sign. None when the sides agree or a perpendicular from A misses B.
std::optional<Hit> CrossingInsideStretch(const Cubic& a, const Cubic& b, const Hit& from,
                                         const Hit& to, double tol);

}  // namespace kelvra
