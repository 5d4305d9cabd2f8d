#include "engine/physics/physics_scene.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_buffer.h"

namespace busway {
namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
}  // namespace

PhysicsScene::PhysicsScene(Scene* scene) : scene_(scene), world_(b2Vec2(0.0f, 0.0f)) {
  world_.SetContactListener(this);
  b2BodyDef def;
  def.type = b2_staticBody;
  staticBody_ = world_.CreateBody(&def);
  // Sized for a level, so that a running scene does not grow them.
  bodies_.reserve(32);
  statics_.reserve(512);
  rehome_.reserve(16);
  pending_.reserve(64);
  dispatching_.reserve(64);
  recipients_.reserve(32);
}

PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::Pull() {
  PullPoses();
  pulled_ = true;
}

void PhysicsScene::Step(float dt) {
  // A scene made during this step (a body enabled by a listener) pulls now.
  if (!pulled_) PullPoses();
  pulled_ = false;
  world_.SetContinuousPhysics(continuous_.Needed(world_, dt));
  world_.Step(dt, kVelocityIterations, kPositionIterations);
  if (!carried_.empty()) EndUnrenewed();
  PushPoses();
  Dispatch();
}

// ---- membership ----------------------------------------------------------------

void PhysicsScene::AddBody(Rigidbody* body) {
  body->slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(body);
  bodiesQuiet_ = false;  // a new body has its transform to take up
}

void PhysicsScene::RemoveBody(Rigidbody* body) {
  if (body->slot_ < 0) return;
  bodies_[body->slot_] = bodies_.back();
  bodies_[body->slot_]->slot_ = body->slot_;
  bodies_.pop_back();
  body->slot_ = -1;
}

void PhysicsScene::AddStatic(Collider* collider) {
  collider->slot_ = static_cast<int>(statics_.size());
  statics_.push_back(collider);
  Watch(collider);
  continuous_.Forget();
}

// Watched up to the root: a move of any ancestor moves the collider too, and a
// new parent anywhere in the chain is a change of the one re-parented.
void PhysicsScene::Watch(Collider* collider) {
  for (Transform* t = collider->transform(); t; t = t->parent()) {
    t->AddWatch();
    collider->watched_.emplace_back(t);
  }
}

// The chain as it was watched: it may have changed since, unseen as yet.
void PhysicsScene::Unwatch(Collider* collider) {
  for (auto& ref : collider->watched_) {
    if (Transform* t = ref.get()) t->RemoveWatch();
  }
  collider->watched_.clear();
}

bool PhysicsScene::ChainChanged(const Collider* collider) {
  size_t i = 0;
  for (const Transform* t = collider->transform(); t; t = t->parent(), ++i) {
    if (i >= collider->watched_.size() || collider->watched_[i].get() != t) return true;
  }
  return i != collider->watched_.size();
}

void PhysicsScene::RemoveStatic(Collider* collider) {
  if (collider->slot_ < 0) return;
  Unwatch(collider);
  if (collider->moveQueued_) {
    collider->moveQueued_ = false;
    movedStatics_.erase(std::find(movedStatics_.begin(), movedStatics_.end(), collider));
  }
  statics_[collider->slot_] = statics_.back();
  statics_[collider->slot_]->slot_ = collider->slot_;
  statics_.pop_back();
  collider->slot_ = -1;
  continuous_.Forget();
}

void PhysicsScene::MarkMoved(Collider* collider) {
  if (collider->slot_ < 0 || collider->moveQueued_) return;
  collider->moveQueued_ = true;
  movedStatics_.push_back(collider);
}

void PhysicsScene::Abandon(std::vector<Component*>& movers) {
  auto moved = [this](Component* c) { return c->isActiveAndEnabled() && c->gameObject()->scene() != scene_; };
  for (Rigidbody* body : bodies_) {
    for (b2Fixture* f = body->body_->GetFixtureList(); f; f = f->GetNext()) {
      Collider* c = ColliderOf(f);
      c->Forget();
      if (c->wantsPhysics_ && moved(c)) movers.push_back(c);
    }
    body->startVelocity_ = body->velocity();
    body->startAngularVelocity_ = body->angularVelocity();
    body->body_ = nullptr;
    ++Rigidbody::bodiesSerial_;  // colliders that remembered it ask again
    body->scene_ = nullptr;
    body->slot_ = -1;
    if (moved(body)) movers.push_back(body);
  }
  for (Collider* c : statics_) {
    Unwatch(c);
    c->moveQueued_ = false;
    c->Forget();
    c->slot_ = -1;
    if (c->wantsPhysics_ && moved(c)) movers.push_back(c);
  }
  bodies_.clear();
  statics_.clear();
  movedStatics_.clear();
  pending_.clear();
}

// ---- poses ---------------------------------------------------------------------

void PhysicsScene::PullPose(Rigidbody* body) {
  // The stamp stays: the next step still looks at what else changed (scale).
  Transform* t = body->transform();
  body->syncedPosition_ = t->position();
  body->syncedRotation_ = t->rotation();
  b2Body* b = body->body_;
  b->SetTransform(GroundPlane::ToPlane(body->syncedPosition_),
                  GroundPlane::AngleFromYaw(GroundPlane::YawOf(body->syncedRotation_)));
  b->SetAwake(true);
  body->planeX_ = b->GetPosition().x;
  body->planeY_ = b->GetPosition().y;
  body->planeAngle_ = b->GetAngle();
}

void PhysicsScene::WakeAround(b2Fixture* fixture) {
  struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  world_.QueryAABB(&waker, fixture->GetAABB(0));
}

void PhysicsScene::PullStatic(Collider* c) {
  // An ancestor went under a new parent: from now on that chain is the one to watch.
  if (ChainChanged(c)) {
    Unwatch(c);
    Watch(c);
  }
  // Re-parented (itself or above), or now under a body: attached anew.
  if (c->gameObject()->parent() != c->parentAtAttach_ || c->FindRigidbody()) {
    rehome_.push_back(c);
    return;
  }
  const Collider::Placement now = c->PlaceOn(nullptr), &was = c->placed_;
  // Scaled: a new shape, built again as any refreshed collider is.
  constexpr float kTolerance = 1e-5f;
  auto near = [](float a, float b) { return std::fabs(a - b) <= kTolerance; };
  if (!near(now.scale.x, was.scale.x) || !near(now.scale.y, was.scale.y) || !near(now.scale.z, was.scale.z)) {
    rehome_.push_back(c);
    return;
  }
  // Turned or moved only out of the plane (a sign spinning on its post): the
  // same shape in the same place, so nothing to move and nobody to wake.
  if (now.x == was.x && now.y == was.y && (now.angle == was.angle || TurnsFreely(c))) return;
  MoveStatic(c);
}

// The fixture is built again where the collider now is; its contacts carry on
// through the step (see CarriedContact), as they would on a body of its own.
void PhysicsScene::MoveStatic(Collider* c) {
  const Collider::Placement now = c->PlaceOn(nullptr);
  ShapeBuffer shape;
  if (!c->MakeShape(now, shape)) return rehome_.push_back(c);  // refused again there, with its log line
  WakeAround(c->fixture_);  // what rested against it where it was
  CarryContacts(c);
  suppressEndings_ = true;
  staticBody_->DestroyFixture(c->fixture_);
  suppressEndings_ = false;
  c->fixture_ = c->CreateFixture(staticBody_, shape);
  c->placed_ = now;
  continuous_.Forget();
  WakeAround(c->fixture_);
}

void PhysicsScene::CarryContacts(Collider* c) {
  for (b2ContactEdge* edge = staticBody_->GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    if (!contact->IsTouching()) continue;
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (a != c->fixture_ && b != c->fixture_) continue;
    Collider* other = ColliderOf(a == c->fixture_ ? b : a);
    if (!other) continue;
    CarriedContact& carried = carried_.emplace_back();
    carried.moved.reset(c);
    carried.other.reset(other);
    carried.sensor = a->IsSensor() || b->IsSensor();
  }
}

bool PhysicsScene::Renews(Collider* a, Collider* b) {
  for (CarriedContact& carried : carried_) {
    if (carried.renewed) continue;
    Collider *moved = carried.moved.get(), *other = carried.other.get();
    if ((moved == a && other == b) || (moved == b && other == a)) return carried.renewed = true;
  }
  return false;
}

void PhysicsScene::EndUnrenewed() {
  for (CarriedContact& carried : carried_) {
    if (carried.renewed || !carried.sensor || !carried.moved || !carried.other) continue;
    AddEvent(EventKind::TriggerExit, carried.moved.get(), carried.other.get());
  }
  carried_.clear();
}

// A circle about the collider's own origin looks the same at any angle.
bool PhysicsScene::TurnsFreely(const Collider* c) {
  const b2Shape* shape = c->fixture_->GetShape();
  return shape->GetType() == b2Shape::e_circle &&
         static_cast<const b2CircleShape*>(shape)->m_p == b2Vec2(c->placed_.x, c->placed_.y);
}

void PhysicsScene::PullBody(Rigidbody* body) {
  Transform* t = body->transform();
  uint64_t stamp = t->ChainVersion();
  bool touched = stamp != body->syncedStamp_;
  if (touched) {
    body->syncedStamp_ = stamp;
    if (t->position() != body->syncedPosition_ || !(t->rotation() == body->syncedRotation_)) PullPose(body);
  } else if (body->childColliders_ == 0) {
    return;  // its shapes sit on its own object, which nobody touched
  }
  for (b2Fixture* f = body->body_->GetFixtureList(); f; f = f->GetNext()) {
    Collider* c = ColliderOf(f);
    Transform* ct = c->transform();
    // On the body's own object only the body's transform can change its shape.
    uint64_t offset = ct == t ? c->offsetStamp_ : ct->ChainVersion(t);
    if (!touched && offset == c->offsetStamp_) continue;
    c->offsetStamp_ = offset;
    if (c->gameObject()->parent() != c->parentAtAttach_ || c->FindRigidbody() != body || c->PlacementChanged()) {
      rehome_.push_back(c);
    }
  }
}

void PhysicsScene::PullPoses() {
  const bool untouched = bodiesQuiet_ && Transform::changeSerial() == changesAtPush_ &&
                         World::Get().hierarchySerial() == hierarchyAtPush_;
  if (!untouched) {
    for (Rigidbody* body : bodies_) PullBody(body);
  }
  // careful: nothing here may add or remove statics; moves that need that wait in rehome_.
  for (Collider* c : movedStatics_) {
    c->moveQueued_ = false;
    PullStatic(c);
  }
  movedStatics_.clear();
  // Reparented colliders may now belong to another body, or to none.
  for (Collider* c : rehome_) c->Attach();
  rehome_.clear();
}

void PhysicsScene::PushPoses() {
  for (Rigidbody* body : bodies_) {
    b2Body* b = body->body_;
    const b2Vec2& p = b->GetPosition();
    float angle = b->GetAngle();
    if (p.x == body->planeX_ && p.y == body->planeY_ && angle == body->planeAngle_) continue;
    Quaternion q = body->syncedRotation_;
    if (angle != body->planeAngle_) {
      // Turn about y only: the pitch and roll the transform had stay.
      q = Quaternion::AngleAxis(GroundPlane::YawFromAngle(angle - body->planeAngle_), Vector3::up()) * q;
    }
    Transform* t = body->transform();
    t->SetPositionAndRotation({p.x, body->syncedPosition_.y, p.y}, q);
    body->syncedPosition_ = t->position();
    body->syncedRotation_ = t->rotation();
    body->syncedStamp_ = t->ChainVersion();
    body->planeX_ = p.x;
    body->planeY_ = p.y;
    body->planeAngle_ = angle;
  }
  changesAtPush_ = Transform::changeSerial();
  hierarchyAtPush_ = World::Get().hierarchySerial();
  bodiesQuiet_ = true;
}

// ---- contacts ------------------------------------------------------------------

void PhysicsScene::BeginContact(b2Contact* contact) {
  if (!carried_.empty() && Renews(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()))) return;
  bool sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  Record(sensor ? EventKind::TriggerEnter : EventKind::CollisionEnter, contact);
}

void PhysicsScene::EndContact(b2Contact* contact) {
  if (suppressEndings_) return;
  if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
    Record(EventKind::TriggerExit, contact);
  }
}

PhysicsScene::Event& PhysicsScene::AddEvent(EventKind kind, Collider* a, Collider* b) {
  Event& e = pending_.emplace_back();
  e.kind = kind;
  auto fill = [](Side& side, Collider* c) {
    side.collider.reset(c);
    GameObject* owner = c->rigidbody_ ? c->rigidbody_->gameObject() : nullptr;
    side.bodyObject.reset(owner != c->gameObject() ? owner : nullptr);
  };
  fill(e.a, a);
  fill(e.b, b);
  return e;
}

void PhysicsScene::Record(EventKind kind, b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* ca = ColliderOf(fa);
  Collider* cb = ColliderOf(fb);
  if (!ca || !cb) return;
  Event& e = AddEvent(kind, ca, cb);
  if (kind != EventKind::CollisionEnter) return;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  e.normal = wm.normal;
  e.pointCount = contact->GetManifold()->pointCount;
  e.points[0] = wm.points[0];
  e.points[1] = wm.points[1];
  b2Vec2 at = e.pointCount > 0 ? wm.points[0] : 0.5f * (fa->GetBody()->GetPosition() + fb->GetBody()->GetPosition());
  e.a.velocity = fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
  e.b.velocity = fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
}

void PhysicsScene::Dispatch() {
  if (pending_.empty()) return;
  // Hooks may end contacts (disabling or destroying colliders); those land in
  // pending_ for the next step, never in the list being walked.
  std::swap(pending_, dispatching_);
  for (size_t i = 0; i < dispatching_.size(); ++i) {
    const Event& e = dispatching_[i];
    Deliver(e, e.a, e.b, true);
    Deliver(e, e.b, e.a, false);
  }
  dispatching_.clear();
}

void PhysicsScene::CollectRecipients(const Side& self) {
  recipients_.clear();
  for (auto& c : self.collider->gameObject()->components()) recipients_.emplace_back(c.get());
  if (GameObject* owner = self.bodyObject.get()) {
    for (auto& c : owner->components()) recipients_.emplace_back(c.get());
  }
}

void PhysicsScene::Deliver(const Event& e, const Side& self, const Side& other, bool selfIsA) {
  if (!self.collider || !other.collider) return;
  CollectRecipients(self);
  Collision collision;
  if (e.kind == EventKind::CollisionEnter) {
    float y = self.collider->transform()->position().y;
    b2Vec2 n = selfIsA ? -e.normal : e.normal;
    collision.contactCount = e.pointCount;
    for (int i = 0; i < 2; ++i) {
      collision.contacts[i].point = GroundPlane::ToWorld(e.points[i], y);
      collision.contacts[i].normal = GroundPlane::ToWorld(n);
    }
    collision.relativeVelocity = GroundPlane::ToWorld(other.velocity - self.velocity);
  }
  for (auto& ref : recipients_) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // careful: an earlier hook may have destroyed the other side.
    Collider* o = other.collider.get();
    if (!o) return;
    switch (e.kind) {
      case EventKind::CollisionEnter:
        collision.collider = o;
        c->OnCollisionEnter(collision);
        break;
      case EventKind::TriggerEnter: c->OnTriggerEnter(*o); break;
      case EventKind::TriggerExit: c->OnTriggerExit(*o); break;
    }
  }
}

}  // namespace busway
