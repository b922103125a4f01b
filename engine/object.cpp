/*
 * Implements the object tree and passes its changes on to the engine. setParent relies on each
 * object sitting in one owning list, its parent's children or the engine's roots, with parent_
 * telling which. State is changed first and the engine told afterwards, so it works from the new
 * state. Components reach the engine through their object, and behaviours forward routines and
 * timed calls to it.
 */
#include "engine/object.hpp"

#include "engine/engine.hpp"

namespace engine {

Object::Object(Engine& engine, std::string objectName) : name(std::move(objectName)), engine_(&engine) {}

Object::~Object() {
    // Children and components go first, while their parent still exists.
    children_.clear();
    components_.clear();
}

void Object::setActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    engine_->hierarchyChanged(*this);
}

Object& Object::child(int i) const {
    if (i < 0 || i >= childCount()) {
        throw IndexError(name + " has no child " + std::to_string(i) + " (it has " +
                         std::to_string(childCount()) + ")");
    }
    return *children_[static_cast<std::size_t>(i)];
}

Object* Object::findChild(std::string_view childName) const {
    for (const auto& c : children_) {
        if (c->name == childName) return c.get();
    }
    return nullptr;
}

// Resolves one name per step: "Panel/Buttons/Play" looks up Panel, then Buttons, then Play. An
// empty path gives the object itself. Only the first child of a given name is followed, without
// backtracking.
Object* Object::find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        at = at->findChild(path.substr(0, slash));
        if (!at) return nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(at);
}

void Object::setParent(Object* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    // Starting at newParent itself also refuses the object as its own parent. Throwing here leaves
    // the tree untouched.
    for (const Object* p = newParent; p; p = p->parent_) {
        if (p == this)
            throw EngineError("cannot move " + name + " under its own descendant " + newParent->name);
    }
    auto& from = parent_ ? parent_->children_ : engine_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase, so erasing drops an empty pointer and not the
    // object.
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);
    auto& to = newParent ? newParent->children_ : engine_->roots_;
    to.push_back(std::move(self));
    parent_ = newParent;
    // Only top-level objects may be kept, so a move drops the mark.
    kept_ = false;
    transform_.setParent(newParent ? &newParent->transform_ : nullptr, keepWorldPosition);
    engine_->hierarchyChanged(*this);
}

void Object::keepOnLoad() {
    if (parent_) throw EngineError(name + " is not a top-level object; only those can be kept across loads");
    kept_ = true;
}

void Object::attach(std::unique_ptr<Component> component, const TypeInfo* type) {
    Component& c = *component;
    // The back pointer must be set before attached(), since the component reaches engine() and
    // transform() through it.
    c.object_ = this;
    c.type_ = type;
    components_.push_back(std::move(component));
    if (auto* b = c.asBehaviour()) engine_->attached(*b);
}

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    enabledChanged();
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Behaviour::enabledChanged() { engine().enabledChanged(*this); }

void Behaviour::startRoutine(Routine routine) { engine().startRoutine(*this, std::move(routine)); }

void Behaviour::invoke(const std::string& operation, double delay) {
    // The -1 stands where invokeRepeating passes its rate.
    engine().invoke(*this, operation, delay, -1);
}

void Behaviour::invokeRepeating(const std::string& operation, double delay, double rate) {
    engine().invoke(*this, operation, delay, rate);
}

void Behaviour::cancelInvoke(const std::string& operation) { engine().cancelInvoke(*this, &operation); }

void Behaviour::cancelInvoke() { engine().cancelInvoke(*this, nullptr); }

bool Behaviour::isInvoking(const std::string& operation) const {
    return engine().isInvoking(*this, operation);
}

}  // namespace engine
