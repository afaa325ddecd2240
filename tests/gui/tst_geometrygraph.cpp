#include "support/guitestmain.h"
#include "support/modalanswer.h"

#include "app/mainwindow.h"
#include "mesh/mesh.h"
#include "panels/geometrygraph.h"
#include "panels/treewidget.h"
#include "render/gfx.h"

#include <QTimer>
#include <QDrag>
#include <QMimeData>

class TestGeometryGraph : public QObject
{
    Q_OBJECT
    GeometryGraph* graph = nullptr;
    TreeWidget* tree = nullptr;

private slots:
    void initTestCase()
    {
        MainWindow::instance()->show();
        graph = GeometryGraph::instance();
        graph->show();
        tree = graph->findChild<TreeWidget*>("tree");
        QVERIFY(QTest::qWaitForWindowExposed(MainWindow::instance()));
    }
    void drag()
    {
        Mesh* root = Mesh::instance();
        root->clearModel();
        root->name = "hull";
        root->child = new Mesh; root->child->name = "a";
        root->child->next = new Mesh; root->child->next->name = "b";
        root->computeInfo();
        graph->refreshTree();
        tree->expandAll();
        QTreeWidgetItem* a = tree->topLevelItem(0)->child(0);
        QTreeWidgetItem* b = tree->topLevelItem(0)->child(1);
        QWindow* w = tree->window()->windowHandle();
        auto at = [&](QTreeWidgetItem* it) { return tree->viewport()->mapTo(tree->window(), tree->visualItemRect(it).center()); };
        QPoint from = at(a), to = at(b);
        qDebug() << from << to;
        QTimer::singleShot(200, [&] {
            qDebug() << "in drag";
            QTest::mouseMove(w, to);
            QTest::qWait(50);
            QTest::mouseRelease(w, Qt::LeftButton, {}, to);
        });
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, from + QPoint(5, 5));
        QTest::mouseMove(w, from + QPoint(20, 20));
        QTest::mouseMove(w, from + QPoint(30, 30));
        qDebug() << "after";
        QTest::qWait(300);
        for (auto p : tree->placements()) qDebug() << p.id << p.parentId;
        qDebug() << root->child->name << (root->child->child ? root->child->child->name : "");
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestGeometryGraph)
#include "tst_geometrygraph.moc"
